/*
 * Gives screen pixels the picture's brightness, using a reciprocal table built once in the
 * constructor and handed to YuvRow for each row.
 */
#include "graphics/blitters/CYUVChangeBlt.h"

namespace tsumugi {

CYUVChangeBlt* TheYUVChangeBlt = nullptr;

CYUVChangeBlt::CYUVChangeBlt() {
  // Zero has no reciprocal, so a black screen pixel uses the same value as entry 1.
  table_[0] = 0x7FFF;
  for (int32_t i = 1; i < 256; ++i) table_[i] = 32767 / i;
}

void CYUVChangeBlt::Blt(const uint32_t* pixels, const uint8_t* mask, int32_t, int32_t, int32_t dstX, int32_t dstY,
                        int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t pitch, int32_t height) const {
  if (!pixels) return;
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    blend::simd::YuvRow(d, pixels + at, mask ? mask + at : nullptr, n, table_);
  });
}

}  // namespace tsumugi
