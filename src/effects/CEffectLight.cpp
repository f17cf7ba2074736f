#include "effects/CEffectLight.h"

#include <algorithm>

#include "effects/FilterParams.h"
#include "graphics/filters/CAddSub.h"

namespace tsumugi {

int CEffectLight::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StoreColourCurve(record.area, count, params, 64);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectLight::End(CLayerRecord&, int32_t) { return 1; }

void CEffectLight::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  // Beyond +-255 every channel saturates alike; the clamp also keeps a value
  // from reading as the filter's "repeat the channel before" mark.
  const auto value = [&](int32_t to) {
    return std::clamp(GetCurveValue(record.frame, record.total, 0, to, w[5], w[4]), -255, 255);
  };
  const int32_t red = value(w[1]);
  const int32_t green = value(w[2]);
  const int32_t blue = value(w[3]);
  if (TheAddSub) TheAddSub->Apply(red, green, blue);
}

}  // namespace tsumugi
