/*
 * Blends the clip window towards grey by a weight curved over the record's frames. FilterValues
 * and Print take the weight from the same helper, so the reported value matches the drawn one.
 */
#include "effects/CEffectLayerGrey.h"

#include "effects/FilterParams.h"
#include "graphics/filters/CLayerGrey.h"
#include "graphics/filters/FilterRect.h"

namespace tsumugi {

int CEffectLayerGrey::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  ForgetDrawn(layer);
  StoreWeightCurve(record.area, count, params);
  // The member, not kNumber, lets a derived effect reuse this Start under its own number.
  StartRecord(record, number_, record.area[0]);
  return 1;
}

bool CEffectLayerGrey::FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) {
  if (CurveIsRandom(record.area[1])) return false;
  values->push_back(RecordCurvedWeight(record));
  return true;
}

void CEffectLayerGrey::Print(CLayerRecord& record, int32_t layer) {
  NoteDrawn(record, layer);
  const int32_t weight = RecordCurvedWeight(record);
  const SDirtyRect c = ClipWindowRect();
  if (TheLayerGrey) TheLayerGrey->ApplyRect(c.x, c.y, c.w, c.h, weight);
}

}  // namespace tsumugi
