/*
 * Extends the grey effect with a tint: the inherited Start and FilterValues handle the weight, and
 * this class appends the three tint channels to the record and to the reported values.
 */
#include "effects/CEffectLayerSepia.h"

#include "effects/FilterParams.h"
#include "graphics/filters/CLayerSepia.h"
#include "graphics/filters/FilterRect.h"

namespace tsumugi {

int CEffectLayerSepia::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  CEffectLayerGrey::Start(record, count, params, layer);
  StoreSepiaTint(record.area, count, params);
  return 1;
}

bool CEffectLayerSepia::FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) {
  // The base refuses random curves, and nothing is appended then.
  if (!CEffectLayerGrey::FilterValues(record, values)) return false;
  const SSepiaTint tint = SepiaTintOf(record.area);
  values->insert(values->end(), {tint.red, tint.green, tint.blue});
  return true;
}

// Does not call the base Print, which would apply the grey filter as well.
void CEffectLayerSepia::Print(CLayerRecord& record, int32_t layer) {
  NoteDrawn(record, layer);
  const int32_t weight = RecordCurvedWeight(record);
  const SSepiaTint tint = SepiaTintOf(record.area);
  const SDirtyRect c = ClipWindowRect();
  if (TheLayerSepia) TheLayerSepia->ApplyRect(c.x, c.y, c.w, c.h, weight, tint.red, tint.green, tint.blue);
}

}  // namespace tsumugi
