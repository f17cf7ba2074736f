/*
 * Blends a picture into the screen through an 8-bit mask, one row at a time. One offset addresses
 * both planes, so the mask must share the picture's pitch.
 */
#include "graphics/blitters/CMaskBlt.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CMaskBlt* TheMaskBlt = nullptr;

void CMaskBlt::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                   const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height) const {
  if (!pixels || !mask) return;
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height,
                    [&](uint32_t* d, int64_t at, int32_t n) { blend::simd::MaskRow(d, pixels + at, mask + at, n); });
}

}  // namespace tsumugi
