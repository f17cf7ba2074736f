#include "effects/CEffectLayerSepia.h"

#include "effects/FilterParams.h"
#include "graphics/filters/CLayerSepia.h"

namespace tsumugi {

int CEffectLayerSepia::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StoreWeightCurve(record.area, count, params);
  StoreSepiaTint(record.area, count, params);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

void CEffectLayerSepia::Print(CLayerRecord& record, int32_t) {
  const int32_t weight = RecordCurvedWeight(record);
  const SSepiaTint tint = SepiaTintOf(record.area);
  if (TheLayerSepia) TheLayerSepia->Apply(weight, tint.red, tint.green, tint.blue);
}

}  // namespace tsumugi
