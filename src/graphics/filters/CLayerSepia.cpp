/*
 * Clamps the weight, orders the tint for the pixel bytes and runs the blend over the screen or a
 * clipped rectangle.
 */
#include "graphics/filters/CLayerSepia.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CLayerSepia* TheLayerSepia = nullptr;

void CLayerSepia::Apply(int32_t weight, int32_t r, int32_t g, int32_t b) {
  const uint32_t w = static_cast<uint32_t>(ClampInt(weight, 0, 256));
  // Blue comes first because it is the lowest byte of a pixel, with red the highest.
  const int32_t tint[3] = {b, g, r};
  ForWholeScreen([&](uint32_t* p, size_t n) { LayerSepiaRun(p, n, w, tint); });
}

void CLayerSepia::ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t weight, int32_t r, int32_t g,
                            int32_t b) {
  const uint32_t k = static_cast<uint32_t>(ClampInt(weight, 0, 256));
  const int32_t tint[3] = {b, g, r};
  ApplyFilterRect(
      x, y, w, h, [&] { Apply(weight, r, g, b); }, [&](uint32_t* p, size_t n) { LayerSepiaRun(p, n, k, tint); });
}

}  // namespace tsumugi
