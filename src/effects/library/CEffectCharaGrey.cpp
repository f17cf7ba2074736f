/*
 * Draws the clipped part of a layer's picture through TheLayerGreyBlitter at a weight that follows
 * a curve, by way of the mask if the picture has one. Start clears the layer's note in drawn_,
 * Print renews it with the region and weight, and DrawsAsBefore compares the present region and
 * weight with it.
 */
#include "effects/library/CEffectCharaGrey.h"

#include "effects/FilterParams.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/blitters/LayerGreyBlitter.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaGrey::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  StoreWeightCurve(record.area, count, params);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectCharaGrey::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  // A curve with a random factor is not asked: that would draw a random number.
  if (CurveIsRandom(record.area[1])) return 0;
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  if (!p || !TheLayerGreyBlitter || !ClipRegion(*p, record, &r)) return 0;
  return drawn_.Same(layer, RegionKey(*p, r, {RecordCurvedWeight(record)}), RegionRead(*p, r)) ? 1 : 0;
}

void CEffectCharaGrey::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  if (!p || !TheLayerGreyBlitter || !ClipRegion(*p, record, &r)) return;
  // Evaluated once and used for both the note and the drawing, so the two agree even when the
  // curve is random.
  const int32_t weight = RecordCurvedWeight(record);
  // Random curves are noted too, but DrawsAsBefore returns 0 for them before it looks at the note.
  drawn_.Drawn(layer, RegionKey(*p, r, {weight}), RegionRead(*p, r));
  if (p->hasMask) {
    TheLayerGreyBlitter->LayerGreyMaskBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->mask, p->width,
                                          p->height, weight);
  } else {
    TheLayerGreyBlitter->LayerGreyBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->width, p->height,
                                      weight);
  }
}

}  // namespace tsumugi
