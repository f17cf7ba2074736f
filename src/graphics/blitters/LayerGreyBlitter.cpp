/*
 * Puts a picture partly turned to grey, either straight over the screen or through a mask. Both
 * puts clamp the weight once and leave the toning to their row function.
 */
#include "graphics/blitters/LayerGreyBlitter.h"

#include <algorithm>

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

LayerGreyBlitter* TheLayerGreyBlitter = nullptr;

void LayerGreyBlitter::LayerGreyBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                                    const uint32_t* pixels, int32_t pitch, int32_t height, int32_t weight) const {
  if (!pixels) return;
  // Keeps 256 - k from going negative: 300 becomes 256, -5 becomes 0. With k = 64, Y = 100 and s =
  // 200 the result is 175.
  const int32_t k = std::clamp(weight, 0, 256);
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height,
                    [&](uint32_t* d, int64_t at, int32_t n) { blend::simd::LayerGreyRow(d, pixels + at, n, k); });
}

void LayerGreyBlitter::LayerGreyMaskBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w,
                                        int32_t h, const uint32_t* pixels, const uint8_t* mask, int32_t pitch,
                                        int32_t height, int32_t weight) const {
  if (!pixels || !mask) return;
  const int32_t k = std::clamp(weight, 0, 256);
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    // The toned pixel's share m + 1 and the screen's 255 - m add up to 256, matching the shift by
    // 8.
    blend::simd::LayerGreyMaskRow(d, pixels + at, mask + at, n, k);
  });
}

}  // namespace tsumugi
