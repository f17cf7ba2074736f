/*
 * Fades a masked picture by rows, with an opacity that runs from a top value to a bottom value
 * while both follow a curve over time. Print first works out one opacity per visible row in the
 * owner's shared scratch buffer, then blends each row with the screen by that opacity times the
 * mask. It draws nothing if the buffer is too short for the rows.
 */
#include "effects/library/CEffectCharaGhost.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaGhost::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 200);
  w[2] = Param(count, params, 2, 0);
  w[3] = Param(count, params, 3, 100);
  w[4] = Param(count, params, 4, -100);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaGhost::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaGhost::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32Masked);
  SRegion r;
  if (!p || !ClipRegion(*p, record, &r) || owner->scratchSize < r.h) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int64_t top = GetCurveValue(f, t, Times256(w[1]), Times256(w[2]), w[6], w[5]) / 100;
  // Holds the difference from the top, not the bottom's own value; 256 stands for 100 %.
  const int64_t bottom = GetCurveValue(f, t, Times256(w[3]), Times256(w[4]), w[6], w[5]) / 100 - top;
  // One opacity per drawn row, running from the top value by the bottom's
  // difference over the picture's height.
  int32_t* alpha = owner->scratch;
  const int64_t above = record.currentDest.y < 0 ? -int64_t{record.currentDest.y} : record.currentDest.y;
  for (int32_t k = 0; k < r.h; ++k) {
    // The clamp lets percentages beyond 0..100 work: the default start of 200 to 100 % shows all
    // rows fully, and the default end of 0 to -100 % hides them all.
    alpha[k] = static_cast<int32_t>(std::clamp<int64_t>(top + (above + k) * bottom / std::max(p->height, 1), 0, 256));
  }
  for (int32_t j = 0; j < r.h; ++j) {
    uint32_t* d = ScreenPixels.pixels + int64_t{r.y + j} * ScreenPixels.width + r.x;
    const int64_t at = int64_t{r.srcY + j} * p->width + r.srcX;
    const uint32_t* s = p->Pixels32() + at;
    const uint8_t* m = p->mask + at;
    const uint32_t a = static_cast<uint32_t>(alpha[j]);
    for (int32_t i = 0; i < r.w; ++i) {
      const uint32_t am = a * m[i];
      // 65280 is 256 x 255, full opacity on a full mask. The blend below would use a weight of 255
      // there and let 1/256 of the screen through.
      if (am == 65280) {
        d[i] = s[i];
        continue;
      }
      const uint32_t k = am >> 8;
      d[i] = PerChannel(s[i], d[i], [k](int32_t sc, int32_t dc) {
        return static_cast<int32_t>(((sc * k) >> 8) + ((dc * (256 - k)) >> 8));
      });
    }
  }
}

}  // namespace tsumugi
