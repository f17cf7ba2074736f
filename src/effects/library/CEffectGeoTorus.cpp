#include "effects/library/CEffectGeoTorus.h"

#include "effects/CAllEffect.h"
#include "effects/library/CEffectGeoTorusAdd.h"
#include "graphics/fills/CAddTorusFill.h"
#include "graphics/fills/CTransTorusFill.h"

namespace tsumugi {

int CEffectGeoTorus::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  const int32_t sw = owner ? owner->screenWidth : 0, sh = owner ? owner->screenHeight : 0;
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  p(1, sw / 2);
  p(2, sh / 2);
  p(3, 100);
  p(4, 100);
  p(5, sw / 2);
  p(6, sh / 2);
  p(7, 50);
  p(8, 50);
  for (int k = 9; k <= 11; ++k) p(k, 128);
  p(12, 100);
  p(13, w[1]);
  p(14, w[2]);
  p(15, w[5]);
  p(16, w[6]);
  p(17, 0);
  p(18, 0);
  p(19, w[3]);
  p(20, w[4]);
  p(21, w[7]);
  p(22, w[8]);
  p(23, 0);
  p(24, 0);
  for (int k = 25; k <= 27; ++k) p(k, w[k - 16]);
  p(28, 0);
  p(29, 0);
  p(30, w[12]);
  p(31, 0);
  p(32, 0);
  StartRecord(record, number_, w[0]);
  return 1;
}

void CEffectGeoTorus::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const auto at = [&](int k, int k0, int type) {
    return GetCurveValue(record.frame, record.total, w[k0], w[k], w[type + 1], w[type]);
  };
  const int32_t cx = at(1, 13, 17), cy = at(2, 14, 17), icx = at(5, 15, 17), icy = at(6, 16, 17);
  const int32_t rx = at(3, 19, 23), ry = at(4, 20, 23), irx = at(7, 21, 23), iry = at(8, 22, 23);
  const int32_t red = at(9, 25, 28), green = at(10, 26, 28), blue = at(11, 27, 28), percent = at(12, 30, 31);
  if (number_ == CEffectGeoTorusAdd::kNumber) {
    if (TheAddTorusFill) TheAddTorusFill->Fill(cx, cy, rx, ry, icx, icy, irx, iry, red, green, blue, percent);
  } else if (TheTransTorusFill) {
    TheTransTorusFill->Fill(cx, cy, rx, ry, icx, icy, irx, iry, red, green, blue, percent);
  }
}

}  // namespace tsumugi
