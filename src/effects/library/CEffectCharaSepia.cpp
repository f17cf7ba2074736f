/*
 * Blends a picture towards a tinted grey and can tell whether a drawing would repeat the last one.
 * DrawsAsBefore builds a key from the clipped region, the curve's weight and the tint, and
 * compares it with the key that Print left in drawn_ for the layer. Start makes drawn_ forget the
 * layer, so a new run is not taken for an earlier one.
 */
#include "effects/library/CEffectCharaSepia.h"

#include "effects/FilterParams.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/blitters/LayerSepiaBlitter.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaSepia::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  StoreWeightCurve(record.area, count, params);
  StoreSepiaTint(record.area, count, params);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectCharaSepia::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  // A curve with a random factor is not asked: that would draw a random number.
  if (CurveIsRandom(record.area[1])) return 0;
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  // Under the same conditions Print returns without drawing or recording a key, so the answer is
  // 0.
  if (!p || !TheLayerSepiaBlitter || !ClipRegion(*p, record, &r)) return 0;
  const SSepiaTint tint = SepiaTintOf(record.area);
  const std::vector<int64_t> key = RegionKey(*p, r, {RecordCurvedWeight(record), tint.red, tint.green, tint.blue});
  return drawn_.Same(layer, key, RegionRead(*p, r)) ? 1 : 0;
}

void CEffectCharaSepia::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  if (!p || !TheLayerSepiaBlitter || !ClipRegion(*p, record, &r)) return;
  // The weight is worked out once for both the key and the blit, since a random curve could give
  // two different values.
  const int32_t weight = RecordCurvedWeight(record);
  const SSepiaTint tint = SepiaTintOf(record.area);
  drawn_.Drawn(layer, RegionKey(*p, r, {weight, tint.red, tint.green, tint.blue}), RegionRead(*p, r));
  if (p->hasMask) {
    TheLayerSepiaBlitter->LayerSepiaMaskBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->mask, p->width,
                                            p->height, weight, tint.red, tint.green, tint.blue);
  } else {
    TheLayerSepiaBlitter->LayerSepiaBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->width, p->height,
                                        weight, tint.red, tint.green, tint.blue);
  }
}

}  // namespace tsumugi
