/*
 * Draws the clipped part of a layer's picture through TheAddSubBlt, with a brightness amount that
 * follows a curve. Start clears the layer's note in drawn_ and stores the words. Print notes the
 * region and the amount before drawing, and DrawsAsBefore builds the same key to compare.
 */
#include "effects/library/CEffectCharaAddSub.h"

#include <algorithm>

#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/blitters/CAddSubBlt.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaAddSub::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = std::clamp(Param(count, params, 1, 100), -9999, 9999);
  // The start falls back to the already clamped end amount, so a single value gives a constant
  // one.
  w[2] = std::clamp(Param(count, params, 2, w[1]), -9999, 9999);
  w[3] = Param(count, params, 3, 0);
  w[4] = Param(count, params, 4, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaAddSub::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  // The random test has to come before the curve is evaluated below, since asking such a curve
  // would use up a random number.
  if (!p || !TheAddSubBlt || !ClipRegion(*p, record, &r) || CurveIsRandom(record.area[3])) return 0;
  const int32_t* w = record.area;
  const int32_t amount = GetCurveValue(record.frame, record.total, w[2], w[1], w[4], w[3]);
  return drawn_.Same(layer, RegionKey(*p, r, {amount}), RegionRead(*p, r)) ? 1 : 0;
}

void CEffectCharaAddSub::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  if (!p || !TheAddSubBlt || !ClipRegion(*p, record, &r)) return;
  const int32_t* w = record.area;
  const int32_t amount = GetCurveValue(record.frame, record.total, w[2], w[1], w[4], w[3]);
  if (CurveIsRandom(w[3])) {
    drawn_.Forget(layer);
  } else {
    drawn_.Drawn(layer, RegionKey(*p, r, {amount}), RegionRead(*p, r));
  }
  TheAddSubBlt->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->hasMask ? p->mask : nullptr, p->width,
                    p->height, amount);
}

}  // namespace tsumugi
