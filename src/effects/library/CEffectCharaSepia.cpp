#include "effects/library/CEffectCharaSepia.h"

#include <algorithm>

#include "effects/PercentWeight.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/blitters/LayerSepiaBlitter.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaSepia::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 0);
  w[3] = Param(count, params, 3, 100);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 107);
  w[6] = Param(count, params, 6, 74);
  w[7] = Param(count, params, 7, 43);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaSepia::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaSepia::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  SRegion r;
  if (!p || !TheLayerSepiaBlitter || !ClipRegion(*p, record, &r)) return;
  const int32_t* w = record.area;
  const int32_t weight = CurvedWeight(record.frame, record.total, w[4], w[3], w[2], w[1]);
  // The tint is a colour: the blend's products hold only channel values.
  const int32_t red = std::clamp(w[5], 0, 255), green = std::clamp(w[6], 0, 255), blue = std::clamp(w[7], 0, 255);
  if (p->hasMask) {
    TheLayerSepiaBlitter->LayerSepiaMaskBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->mask, p->width,
                                            p->height, weight, red, green, blue);
  } else {
    TheLayerSepiaBlitter->LayerSepiaBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->Pixels32(), p->width, p->height,
                                        weight, red, green, blue);
  }
}

}  // namespace tsumugi
