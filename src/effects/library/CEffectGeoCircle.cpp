#include "effects/library/CEffectGeoCircle.h"

#include "effects/CAllEffect.h"
#include "effects/library/CEffectGeoCircleAdd.h"
#include "graphics/fills/CAddCircleFill.h"
#include "graphics/fills/CTransCircleFill.h"

namespace tsumugi {

int CEffectGeoCircle::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  const int32_t sw = owner ? owner->screenWidth : 0, sh = owner ? owner->screenHeight : 0;
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  p(1, sw / 2);
  p(2, sh / 2);
  p(3, 100);
  p(4, 100);
  for (int k = 5; k <= 7; ++k) p(k, 128);
  p(8, 100);
  p(9, w[1]);
  p(10, w[2]);
  p(11, 0);
  p(12, 0);
  p(13, w[3]);
  p(14, w[4]);
  p(15, 0);
  p(16, 0);
  for (int k = 17; k <= 19; ++k) p(k, w[k - 12]);
  p(20, 0);
  p(21, 0);
  p(22, w[8]);
  p(23, 0);
  p(24, 0);
  StartRecord(record, number_, w[0]);
  return 1;
}

void CEffectGeoCircle::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  // Value k runs from its frame-0 word k0 with the curve words (type, period).
  const auto at = [&](int k, int k0, int type) {
    return GetCurveValue(record.frame, record.total, w[k0], w[k], w[type + 1], w[type]);
  };
  const int32_t cx = at(1, 9, 11), cy = at(2, 10, 11), rx = at(3, 13, 15), ry = at(4, 14, 15);
  const int32_t red = at(5, 17, 20), green = at(6, 18, 20), blue = at(7, 19, 20), percent = at(8, 22, 23);
  if (number_ == CEffectGeoCircleAdd::kNumber) {
    if (TheAddCircleFill) TheAddCircleFill->Fill(cx, cy, rx, ry, red, green, blue, percent);
  } else if (TheTransCircleFill) {
    TheTransCircleFill->Fill(cx, cy, rx, ry, red, green, blue, percent);
  }
}

}  // namespace tsumugi
