/*
 * Fills a silhouette with one colour, taking the background byte from the shape plane itself and
 * leaving to ShapeRow the comparison along each row.
 */
#include "graphics/blitters/CShapeBlt.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CShapeBlt* TheShapeBlt = nullptr;

void CShapeBlt::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                    const uint8_t* shape, int32_t pitch, int32_t height, int32_t red, int32_t green,
                    int32_t blue) const {
  // The fit must be tested here, ahead of ForEachRow, because the key is read directly at (srcX,
  // srcY).
  if (!shape || !blend::RectFits(dstX, dstY, srcX, srcY, w, h, pitch, height)) return;
  const uint8_t key = shape[int64_t{srcY} * pitch + srcX];
  // The components are packed without clamping, so each must be 0-255.
  const uint32_t colour =
      static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height,
                    [&](uint32_t* d, int64_t at, int32_t n) { blend::simd::ShapeRow(d, shape + at, n, key, colour); });
}

}  // namespace tsumugi
