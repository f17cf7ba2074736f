/*
 * Draws a shape whose position, size and colour move in a straight line between start and end
 * values during part of the record's run. Start fills the words and Print interpolates them; the
 * number given to the constructor decides whether the result goes to the box fill or the ellipse
 * fill.
 */
#include "effects/library/CEffectGeoBox.h"

#include "effects/CAllEffect.h"
#include "effects/library/CEffectGeoBoxAdd.h"
#include "graphics/fills/CTransBoxFill.h"
#include "graphics/fills/CTransCircleFill.h"

namespace tsumugi {

int CEffectGeoBox::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  const int32_t sw = owner ? owner->screenWidth : 0, sh = owner ? owner->screenHeight : 0;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 0);
  w[3] = Param(count, params, 3, 100);
  w[4] = Param(count, params, 4, 100);
  // End values default to start values, so words 3 and 4 must be set before these; the same order
  // holds for colour and position below.
  w[5] = Param(count, params, 5, w[3]);
  w[6] = Param(count, params, 6, w[4]);
  for (int k = 7; k <= 9; ++k) w[k] = Param(count, params, k, 128);
  for (int k = 10; k <= 12; ++k) w[k] = Param(count, params, k, w[k - 3]);
  w[13] = Param(count, params, 13, sw / 2);
  w[14] = Param(count, params, 14, sh / 2);
  w[15] = Param(count, params, 15, w[13]);
  w[16] = Param(count, params, 16, w[14]);
  for (int k = 17; k <= 23; ++k) w[k] = Param(count, params, k, 0);
  StartRecord(record, number_, w[0]);
  return 1;
}

void CEffectGeoBox::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const int64_t f = record.frame, t = record.total;
  // The visible span in frames: 20 in total with 5 cut at each end leaves 10, frames 5 to 14.
  const int64_t b = t - w[2] - w[1];
  if (f < w[1] || f >= t - w[2] || b <= 0) return;
  const int64_t a = f - w[1];
  // The product is taken in 128 bits because extreme words could overflow 64. As a stays below b,
  // the end value is approached but not reached: 100 to 200 over 10 frames stops at 190.
  const auto at = [&](int k0, int k1) { return SaturateInt32(w[k0] + static_cast<int64_t>(static_cast<__int128>(int64_t{w[k1]} - w[k0]) * a / b)); };
  const int32_t x = at(13, 15), y = at(14, 16), width = at(3, 5), height = at(4, 6);
  const int32_t red = at(7, 10), green = at(8, 11), blue = at(9, 12);
  if (number_ == CEffectGeoBoxAdd::kNumber) {
    if (TheTransCircleFill) TheTransCircleFill->Fill(x, y, width, height, red, green, blue, 100);
  } else if (TheTransBoxFill) {
    TheTransBoxFill->Fill(x, y, width, height, red, green, blue, 100);
  }
}

}  // namespace tsumugi
