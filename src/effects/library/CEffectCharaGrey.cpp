#include "effects/library/CEffectCharaGrey.h"

#include "effects/PercentWeight.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/blitters/LayerGreyBlitter.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaGrey::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 0);
  w[3] = Param(count, params, 3, 100);
  w[4] = Param(count, params, 4, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaGrey::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaGrey::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  if (!p || !TheLayerGreyBlitter || !ClipRegion(*p, record, &r)) return;
  const int32_t* w = record.area;
  const int32_t weight = CurvedWeight(record.frame, record.total, w[4], w[3], w[2], w[1]);
  if (p->hasMask) {
    TheLayerGreyBlitter->LayerGreyMaskBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->mask, p->width,
                                          p->height, weight);
  } else {
    TheLayerGreyBlitter->LayerGreyBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->width, p->height,
                                      weight);
  }
}

}  // namespace tsumugi
