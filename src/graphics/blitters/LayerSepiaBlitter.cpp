/*
 * Puts a picture moved towards a tinted grey, either straight over the screen or through a mask.
 * Both puts clamp the weight, pack the three tint components into one pixel-shaped value and pass
 * both to their row function.
 */
#include "graphics/blitters/LayerSepiaBlitter.h"

#include <algorithm>

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

LayerSepiaBlitter* TheLayerSepiaBlitter = nullptr;

namespace {

// Each component is clamped before it is shifted, so none can spill into its neighbour; a negative
// one would otherwise set the high bits too. (300, 128, -5) gives 0x00FF8000, with bits 24-31
// zero.
uint32_t Tint(int32_t red, int32_t green, int32_t blue) {
  auto c = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(red) << 16 | c(green) << 8 | c(blue);
}

}  // namespace

void LayerSepiaBlitter::LayerSepiaBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w,
                                      int32_t h, const uint32_t* pixels, int32_t pitch, int32_t height,
                                      int32_t weight, int32_t red, int32_t green, int32_t blue) const {
  if (!pixels) return;
  const int32_t k = std::clamp(weight, 0, 256);
  const uint32_t tint = Tint(red, green, blue);
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    // With Y = 100 and a tint of 128 the target is 50; at k = 128 a source byte of 200 becomes
    // 125.
    blend::simd::LayerSepiaRow(d, pixels + at, n, k, tint);
  });
}

void LayerSepiaBlitter::LayerSepiaMaskBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w,
                                          int32_t h, const uint32_t* pixels, const uint8_t* mask, int32_t pitch,
                                          int32_t height, int32_t weight, int32_t red, int32_t green,
                                          int32_t blue) const {
  if (!pixels || !mask) return;
  const int32_t k = std::clamp(weight, 0, 256);
  const uint32_t tint = Tint(red, green, blue);
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    // The mask is read at the picture's offset, so both planes need the same pitch.
    blend::simd::LayerSepiaMaskRow(d, pixels + at, mask + at, n, k, tint);
  });
}

}  // namespace tsumugi
