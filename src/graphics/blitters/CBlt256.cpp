/*
 * Draws an indexed picture row by row through its palette, leaving out one index.
 */
#include "graphics/blitters/CBlt256.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CBlt256* TheBlt256 = nullptr;

void CBlt256::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                  const uint8_t* indices, const uint32_t* palette, int32_t pitch, int32_t height) const {
  if (!indices || !palette) return;
  // Read from the start of the picture, not at srcX, srcY, so partial copies use the same key.
  const uint8_t key = indices[0];
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    blend::simd::PaletteKeyRow(d, indices + at, palette, n, key);
  });
}

}  // namespace tsumugi
