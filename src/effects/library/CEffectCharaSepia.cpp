#include "effects/library/CEffectCharaSepia.h"

#include "effects/FilterParams.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/blitters/LayerSepiaBlitter.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaSepia::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StoreWeightCurve(record.area, count, params);
  StoreSepiaTint(record.area, count, params);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectCharaSepia::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaSepia::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  if (!p || !TheLayerSepiaBlitter || !ClipRegion(*p, record, &r)) return;
  const int32_t weight = RecordCurvedWeight(record);
  const SSepiaTint tint = SepiaTintOf(record.area);
  if (p->hasMask) {
    TheLayerSepiaBlitter->LayerSepiaMaskBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->mask, p->width,
                                            p->height, weight, tint.red, tint.green, tint.blue);
  } else {
    TheLayerSepiaBlitter->LayerSepiaBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->width, p->height,
                                        weight, tint.red, tint.green, tint.blue);
  }
}

}  // namespace tsumugi
