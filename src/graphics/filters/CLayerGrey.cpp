#include "graphics/filters/CLayerGrey.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CLayerGrey* TheLayerGrey = nullptr;

void CLayerGrey::Apply(int32_t weight) {
  const uint32_t w = static_cast<uint32_t>(ClampInt(weight, 0, 256));
  ForWholeScreen([&](uint32_t* p, size_t n) { LayerGreyRun(p, n, w); });
}

}  // namespace tsumugi
