#include "effects/CEffectFlash.h"

#include <algorithm>

#include "effects/CEffectFill.h"
#include "effects/FadeColour.h"
#include "graphics/filters/CFillScreen.h"

namespace tsumugi {

int CEffectFlash::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 1);
  w[2] = Param(count, params, 2, w[1]);
  w[3] = Param(count, params, 3, 255);
  w[4] = Param(count, params, 4, w[3]);
  w[5] = Param(count, params, 5, w[4]);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectFlash::End(CLayerRecord& record, int32_t) {
  // The layer goes on filling the screen with the flash colour.
  const SFadeColour c = ResolveFadeColour(record.area[3], record.area[4], record.area[5]);
  record.area[1] = c.red;
  record.area[2] = c.green;
  record.area[3] = c.blue;
  record.effect = CEffectFill::kNumber;
  return 1;
}

void CEffectFlash::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const int64_t period = std::max<int64_t>(int64_t{w[1]} + w[2], 1);
  if (record.frame % period >= w[1]) return;
  // Each channel's low byte, as the fill that follows the flash takes it.
  const SFadeColour c = ResolveFadeColour(w[3], w[4], w[5]);
  if (TheFillScreen) TheFillScreen->Apply(c.red & 0xFF, c.green & 0xFF, c.blue & 0xFF);
}

}  // namespace tsumugi
