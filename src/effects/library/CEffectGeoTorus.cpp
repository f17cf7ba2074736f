/*
 * Draws a ring from an outer and an inner ellipse, with values that the curved base class computes
 * per frame. The number given to the constructor selects the adding fill or the translucent one.
 */
#include "effects/library/CEffectGeoTorus.h"

#include "effects/CAllEffect.h"
#include "effects/library/CEffectGeoTorusAdd.h"
#include "graphics/fills/CAddTorusFill.h"
#include "graphics/fills/CTransTorusFill.h"

namespace tsumugi {

int CEffectGeoTorus::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t sw = owner ? owner->screenWidth : 0, sh = owner ? owner->screenHeight : 0;
  // Twelve defaults fill words 1 to 12, so the groups' start values begin at word 13. Both centres
  // default to mid-screen, making the ring concentric.
  return StartCurved(record, count, params, {sw / 2, sh / 2, 100, 100, sw / 2, sh / 2, 50, 50, 128, 128, 128, 100});
}

void CEffectGeoTorus::Print(CLayerRecord& record, int32_t) {
  // Outer centre and radii 1-4, inner centre and radii 5-8, colour 9-11, opacity 12.
  const SValues v = ValuesAt(record);
  if (number_ == CEffectGeoTorusAdd::kNumber) {
    if (TheAddTorusFill)
      TheAddTorusFill->Fill(v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]);
  } else if (TheTransTorusFill) {
    TheTransTorusFill->Fill(v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12]);
  }
}

}  // namespace tsumugi
