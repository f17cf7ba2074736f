/*
 * Redraws a shown layer translucently at a fixed percentage. Start stores the percentage and
 * forgets the layer's last drawing. Print records in the memo what it is about to draw, and
 * DrawsAsBefore compares against that record, so both must build the key and the read in the same
 * way.
 */
#include "effects/library/CEffectTrans.h"

#include <algorithm>

#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace layerfx;

int CEffectTrans::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  record.area[0] = Param(count, params, 0, 20);
  record.area[1] = Param(count, params, 1, 50);
  // It changes how a shown layer is drawn; the active flag stays as it is.
  record.effect = kNumber;
  record.frame = 0;
  record.total = 1;
  return 1;
}

int CEffectTrans::End(CLayerRecord&, int32_t) { return 1; }

int CEffectTrans::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  if (!p) return 0;
  // The limited value goes into the key, as in Print; the raw word would make 120 and 100 look
  // like different drawings.
  const int32_t percent = std::clamp(record.area[1], 0, 100);
  return drawn_.Same(layer, ShownKey(*p, record, {percent}), ShownRead(*p, record)) ? 1 : 0;
}

void CEffectTrans::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  if (!p) return;
  const int32_t percent = std::clamp(record.area[1], 0, 100);
  drawn_.Drawn(layer, ShownKey(*p, record, {percent}), ShownRead(*p, record));
  const SLayerRect& d = record.currentDest;
  // Base 1 is put without the mask; the key carries the base through ShownKey, so a change of it
  // counts as a new drawing.
  if (record.base == 1) {
    p->TransPut(d.x, d.y, record.currentSource.x, record.currentSource.y, d.w, d.h, percent);
  } else {
    p->TransMaskPut(d.x, d.y, record.currentSource.x, record.currentSource.y, d.w, d.h, percent);
  }
}

}  // namespace tsumugi
