#include "effects/CEffectLayerGrey.h"

#include "effects/PercentWeight.h"
#include "graphics/filters/CLayerGrey.h"

namespace tsumugi {

int CEffectLayerGrey::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 0);
  w[3] = Param(count, params, 3, 100);
  w[4] = Param(count, params, 4, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

void CEffectLayerGrey::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const int32_t weight = CurvedWeight(record.frame, record.total, w[4], w[3], w[2], w[1]);
  if (TheLayerGrey) TheLayerGrey->Apply(weight);
}

}  // namespace tsumugi
