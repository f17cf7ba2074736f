#include "effects/CEffectLayerSepia.h"

#include <algorithm>

#include "effects/PercentWeight.h"
#include "graphics/filters/CLayerSepia.h"

namespace tsumugi {

int CEffectLayerSepia::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 0);
  w[3] = Param(count, params, 3, 100);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 107);
  w[6] = Param(count, params, 6, 74);
  w[7] = Param(count, params, 7, 43);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

void CEffectLayerSepia::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const int32_t weight = CurvedWeight(record.frame, record.total, w[4], w[3], w[2], w[1]);
  // The tint is a colour; the filter's products hold only channel values.
  if (TheLayerSepia) {
    TheLayerSepia->Apply(weight, std::clamp(w[5], 0, 255), std::clamp(w[6], 0, 255), std::clamp(w[7], 0, 255));
  }
}

}  // namespace tsumugi
