#include "effects/CEffectLayerGrey.h"

#include "effects/FilterParams.h"
#include "graphics/filters/CLayerGrey.h"

namespace tsumugi {

int CEffectLayerGrey::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StoreWeightCurve(record.area, count, params);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

void CEffectLayerGrey::Print(CLayerRecord& record, int32_t) {
  const int32_t weight = RecordCurvedWeight(record);
  if (TheLayerGrey) TheLayerGrey->Apply(weight);
}

}  // namespace tsumugi
