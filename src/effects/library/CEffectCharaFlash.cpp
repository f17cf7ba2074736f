/*
 * Alternates between the layer's picture and its mask filled with one colour, chosen from the
 * record's frame alone. Start holds both phase lengths to at least 1, so neither phase can vanish
 * while the effect runs.
 */
#include "effects/library/CEffectCharaFlash.h"

#include <algorithm>

#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/blitters/CShapeBlt.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaFlash::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 255);
  w[2] = Param(count, params, 2, w[1]);
  w[3] = Param(count, params, 3, w[2]);
  w[4] = std::max(Param(count, params, 4, 1), 1);
  w[5] = std::max(Param(count, params, 5, 1), 1);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaFlash::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaFlash::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (!p) return;
  const int32_t* w = record.area;
  const int64_t cycle = std::max<int64_t>(int64_t{w[4]} + w[5], 1);
  // With 2 lit and 3 dark frames the cycle is 5: frames 0 and 1 are lit, 2 to 4 dark, 5 lit again.
  // From the total onwards the picture is shown whatever the phase, so the effect cannot end on
  // the silhouette.
  const bool dark = record.frame < record.total && record.frame % cycle >= w[4];
  if (!dark) {
    p->Put(record.currentDest.x, record.currentDest.y, record.currentSource.x, record.currentSource.y,
           record.currentDest.w, record.currentDest.h, 1);
    return;
  }
  // Dark frames draw the silhouette; a picture without a mask has none.
  SRegion r;
  if (!p->hasMask || !TheShapeBlt || !ClipRegion(*p, record, &r)) return;
  TheShapeBlt->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, p->mask, p->width, p->height, LowByte(w[1]), LowByte(w[2]),
                   LowByte(w[3]));
}

}  // namespace tsumugi
