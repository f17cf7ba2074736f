/*
 * Draws an ellipse from values that the curved base class computes for the current frame. The
 * number given to the constructor selects the adding fill or the translucent one.
 */
#include "effects/library/CEffectGeoCircle.h"

#include "effects/CAllEffect.h"
#include "effects/library/CEffectGeoCircleAdd.h"
#include "graphics/fills/CAddCircleFill.h"
#include "graphics/fills/CTransCircleFill.h"

namespace tsumugi {

int CEffectGeoCircle::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t sw = owner ? owner->screenWidth : 0, sh = owner ? owner->screenHeight : 0;
  // These eight defaults fill words 1 to 8, the same words that the constructor's groups refer to.
  return StartCurved(record, count, params, {sw / 2, sh / 2, 100, 100, 128, 128, 128, 100});
}

void CEffectGeoCircle::Print(CLayerRecord& record, int32_t) {
  const SValues v = ValuesAt(record);
  if (number_ == CEffectGeoCircleAdd::kNumber) {
    if (TheAddCircleFill) TheAddCircleFill->Fill(v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  } else if (TheTransCircleFill) {
    TheTransCircleFill->Fill(v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
  }
}

}  // namespace tsumugi
