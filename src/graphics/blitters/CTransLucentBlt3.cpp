/*
 * Blends a picture through its mask, with the percent's weight scaling the mask in TransMaskRow.
 */
#include "graphics/blitters/CTransLucentBlt3.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CTransLucentBlt3* TheTransLucentBlt3 = nullptr;

void CTransLucentBlt3::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                           const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height,
                           int32_t percent) const {
  if (!pixels || !mask || percent <= 0) return;
  // At 50 percent a is 128, so a mask value of 128 gives u = 64 against 191 for the screen.
  const int32_t a = blend::PercentWeight(percent);
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    blend::simd::TransMaskRow(d, pixels + at, mask + at, n, a);
  });
}

}  // namespace tsumugi
