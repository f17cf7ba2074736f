/*
 * Brings the scene up out of a colour: Start stores the words, Print turns the frame into a
 * percentage for the shared fade filter, and End takes the effect off the layer.
 */
#include "effects/CEffectFadein.h"

#include "effects/FadeColour.h"
#include "effects/FilterParams.h"
#include "graphics/filters/CFade.h"

namespace tsumugi {

int CEffectFadein::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StoreColourCurve(record.area, count, params, 0);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectFadein::End(CLayerRecord& record, int32_t layer) {
  record.effect = 0;
  if (record.picture == -1) {
    record.active = 0;
    record.base = ((layer >= 0 && layer <= 3) || layer == 30) ? 1 : 0;
  }
  return 1;
}

void CEffectFadein::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  // The two weights add up to 100: p = 30 passes 30 first and 70 last.
  const int32_t p = GetCurveValue(record.frame, record.total, 0, 100, w[5], w[4]);
  const SFadeColour c = ResolveFadeColour(w[1], w[2], w[3]);
  if (TheFade) TheFade->Apply(p, c.red, c.green, c.blue, 100 - p);
}

}  // namespace tsumugi
