/*
 * Clamps the weight, then blends the screen or a clipped rectangle towards grey.
 */
#include "graphics/filters/CLayerGrey.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CLayerGrey* TheLayerGrey = nullptr;

void CLayerGrey::Apply(int32_t weight) {
  const uint32_t w = static_cast<uint32_t>(ClampInt(weight, 0, 256));
  ForWholeScreen([&](uint32_t* p, size_t n) { LayerGreyRun(p, n, w); });
}

void CLayerGrey::ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t weight) {
  const uint32_t k = static_cast<uint32_t>(ClampInt(weight, 0, 256));
  // Apply gets the raw weight and clamps it itself; the row path needs the clamped k.
  ApplyFilterRect(x, y, w, h, [&] { Apply(weight); }, [&](uint32_t* p, size_t n) { LayerGreyRun(p, n, k); });
}

}  // namespace tsumugi
