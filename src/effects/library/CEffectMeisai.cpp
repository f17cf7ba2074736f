#include "effects/library/CEffectMeisai.h"

#include <algorithm>

#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectMeisai::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 10);
  w[2] = Param(count, params, 2, 5);
  w[3] = Param(count, params, 3, w[1]);
  w[4] = Param(count, params, 4, w[2]);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectMeisai::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectMeisai::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kMasked);
  SRegion r;
  if (!p || !ClipRequest(*p, {record.currentDest.x, record.currentDest.y, 0, 0, p->width, p->height}, &r)) return;
  const int32_t* w = record.area;
  const int32_t n = std::max(GetCurveValue(record.frame, record.total, w[3], w[1], w[6], w[5]), 0);
  if (n >= r.w) return;
  // Inside the outline each screen pixel takes the one n columns to its right,
  // left to right, so it reads the scene before that pixel is changed.
  for (int32_t j = 0; j < r.h; ++j) {
    uint32_t* d = ScreenPixels.pixels + int64_t{r.y + j} * ScreenPixels.width + r.x;
    const uint8_t* m = p->mask + int64_t{r.srcY + j} * p->width + r.srcX;
    for (int32_t i = 0; i < r.w - n; ++i) {
      if (m[i] != 0) d[i] = d[i + n];
    }
  }
}

}  // namespace tsumugi
