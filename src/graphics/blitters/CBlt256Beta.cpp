/*
 * Draws an indexed picture row by row through its palette with no key, so the index of pixel (0,
 * 0) is drawn too.
 */
#include "graphics/blitters/CBlt256Beta.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CBlt256Beta* TheBlt256Beta = nullptr;

void CBlt256Beta::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                      const uint8_t* indices, const uint32_t* palette, int32_t pitch, int32_t height) const {
  // Without indices or palette, nothing is drawn.
  if (!indices || !palette) return;
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height,
                    [&](uint32_t* d, int64_t at, int32_t n) { blend::simd::PaletteRow(d, indices + at, palette, n); });
}

}  // namespace tsumugi
