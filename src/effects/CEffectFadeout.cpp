/*
 * Sinks the scene into a colour with the shared fade filter, then hands the same record to the
 * fill effect, which reads its colour from words 1-3.
 */
#include "effects/CEffectFadeout.h"

#include "effects/CEffectFill.h"
#include "effects/FadeColour.h"
#include "effects/FilterParams.h"
#include "graphics/filters/CFade.h"

namespace tsumugi {

int CEffectFadeout::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StoreColourCurve(record.area, count, params, 0);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectFadeout::End(CLayerRecord& record, int32_t) {
  // The layer goes on filling the screen with the colour the scene sank into.
  const SFadeColour c = ResolveFadeColour(record.area[1], record.area[2], record.area[3]);
  // The fill would read a leftover -1 as 255, so repeats are written out first: 200, -1, -1
  // becomes 200, 200, 200.
  record.area[2] = c.green;
  record.area[3] = c.blue;
  // Active, frame and total stay untouched, since the fill's own Start is not run.
  record.effect = CEffectFill::kNumber;
  return 1;
}

void CEffectFadeout::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const int32_t p = GetCurveValue(record.frame, record.total, 0, 100, w[5], w[4]);
  const SFadeColour c = ResolveFadeColour(w[1], w[2], w[3]);
  if (TheFade) TheFade->Apply(100 - p, c.red, c.green, c.blue, p);
}

}  // namespace tsumugi
