/*
 * Blends a picture into the screen at one weight for the whole rectangle, found once before the
 * rows. At 50 percent the weight is 128, so s = 200 over d = 100 gives 150.
 */
#include "graphics/blitters/CTransLucentBlt0.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CTransLucentBlt0* TheTransLucentBlt0 = nullptr;

void CTransLucentBlt0::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                           const uint32_t* pixels, int32_t pitch, int32_t height, int32_t percent) const {
  if (!pixels) return;
  const int32_t a = blend::PercentWeight(percent);
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height,
                    [&](uint32_t* d, int64_t at, int32_t n) { blend::simd::TransRow(d, pixels + at, n, a); });
}

}  // namespace tsumugi
