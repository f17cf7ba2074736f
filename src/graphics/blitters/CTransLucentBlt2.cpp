/*
 * Blends a picture at a uniform weight while leaving the screen untouched wherever the picture
 * holds its key colour.
 */
#include "graphics/blitters/CTransLucentBlt2.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CTransLucentBlt2* TheTransLucentBlt2 = nullptr;

void CTransLucentBlt2::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                           const uint32_t* pixels, int32_t pitch, int32_t height, int32_t percent) const {
  if (!pixels || percent <= 0) return;
  const int32_t a = blend::PercentWeight(percent);
  // Read from the start of the picture, not of the rectangle, so every part of a picture shares
  // one key; the null test must come first.
  const uint32_t key = pixels[0];
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height,
                    [&](uint32_t* d, int64_t at, int32_t n) { blend::simd::TransKeyRow(d, pixels + at, n, a, key); });
}

}  // namespace tsumugi
