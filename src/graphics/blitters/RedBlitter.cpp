/*
 * Puts only the red channel of a picture, from 32-bit pixels with a key, from palette indices with
 * a key, or through a mask. Each put checks its planes, then walks the rows with its own row
 * function.
 */
#include "graphics/blitters/RedBlitter.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

RedBlitter* TheRedBlitter = nullptr;

void RedBlitter::RedBltKey(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                           const uint32_t* pixels, int32_t pitch, int32_t height) const {
  if (!pixels) return;
  // Full 32-bit value of the picture's first pixel, taken before the reduction to red.
  const uint32_t key = pixels[0];
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height,
                    [&](uint32_t* d, int64_t at, int32_t n) { blend::simd::RedKeyRow(d, pixels + at, n, key); });
}

void RedBlitter::RedBlt256Key(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                              const uint8_t* indices, const uint32_t* palette, int32_t pitch,
                              int32_t height) const {
  if (!indices || !palette) return;
  // The key is an index, not a colour, so another index with the same palette colour is still
  // drawn.
  const uint8_t key = indices[0];
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    blend::simd::RedPaletteKeyRow(d, indices + at, palette, n, key);
  });
}

void RedBlitter::RedMaskBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                            const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height) const {
  if (!pixels || !mask) return;
  // Green and blue of the red pixel are 0, so a partial mask darkens those screen channels: d =
  // 200 at m = 128 becomes 99.
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height,
                    [&](uint32_t* d, int64_t at, int32_t n) { blend::simd::RedMaskRow(d, pixels + at, mask + at, n); });
}

}  // namespace tsumugi
