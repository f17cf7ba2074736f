/*
 * Copies a rectangle of a 32-bit picture to the screen: ForEachRow supplies a destination pointer,
 * a picture offset and a pixel count, and CopyRow handles each row. A null picture draws nothing.
 */
#include "graphics/blitters/CBltBeta.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CBltBeta* TheBltBeta = nullptr;

void CBltBeta::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                   const uint32_t* pixels, int32_t pitch, int32_t height) const {
  if (!pixels) return;
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    blend::simd::CopyRow(d, pixels + at, n);
  });
}

}  // namespace tsumugi
