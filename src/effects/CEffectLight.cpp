#include "effects/CEffectLight.h"

#include <algorithm>

#include "effects/FilterParams.h"
#include "graphics/filters/CAddSub.h"

namespace tsumugi {

int CEffectLight::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  ForgetDrawn(layer);
  StoreColourCurve(record.area, count, params, 64);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectLight::End(CLayerRecord&, int32_t) { return 1; }

namespace {

// The amounts added to red, green and blue at the record's frame.
void LightAmounts(const CLayerRecord& record, int32_t out[3]) {
  const int32_t* w = record.area;
  // Beyond +-255 every channel saturates alike; the clamp also keeps a value
  // from reading as the filter's "repeat the channel before" mark.
  for (int32_t c = 0; c < 3; ++c) {
    out[c] = std::clamp(GetCurveValue(record.frame, record.total, 0, w[1 + c], w[5], w[4]), -255, 255);
  }
}

}  // namespace

bool CEffectLight::FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) {
  if (CurveIsRandom(record.area[4])) return false;
  int32_t amount[3];
  LightAmounts(record, amount);
  values->insert(values->end(), {amount[0], amount[1], amount[2]});
  return true;
}

void CEffectLight::Print(CLayerRecord& record, int32_t layer) {
  NoteDrawn(record, layer);
  int32_t amount[3];
  LightAmounts(record, amount);
  if (TheAddSub) TheAddSub->Apply(amount[0], amount[1], amount[2]);
}

}  // namespace tsumugi
