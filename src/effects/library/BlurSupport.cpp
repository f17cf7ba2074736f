/*
 * Sets up a blur record from its parameters and works out the kernel size for the record's current
 * frame, holding the kernel to 256 pixels, the largest count the factor table covers.
 */
#include "effects/library/BlurSupport.h"

#include <algorithm>

#include "effects/CCommonEffect.h"
#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi::blurfx {

using screenfx::ParamAt;

void StartBlur(CLayerRecord& record, int32_t count, const int32_t* params, int32_t words) {
  int32_t* w = record.area;
  w[0] = ParamAt(count, params, 0, 20);
  w[1] = std::clamp(ParamAt(count, params, 1, 8), 1, 256);
  w[2] = std::clamp(ParamAt(count, params, 2, 8), 1, 256);
  // The width wins over the height: 100 x 8 is above 256, so the height becomes 256 / 100 = 2.
  if (w[1] * w[2] > 256) w[2] = 256 / w[1];
  w[3] = std::clamp(ParamAt(count, params, 3, 100), 0, 100);
  w[4] = std::clamp(ParamAt(count, params, 4, w[3]), 0, 100);
  w[5] = ParamAt(count, params, 5, 0);
  w[6] = std::max(ParamAt(count, params, 6, 0), 0);
  w[7] = ParamAt(count, params, 7, 0);
  if (words > 8) w[8] = ParamAt(count, params, 8, 0);
  record.active = 1;
  record.frame = 0;
  record.total = w[0];
}

void KernelSize(const CLayerRecord& record, int32_t* u, int32_t* v) {
  const int32_t* w = record.area;
  const int64_t s = GetCurveValue(record.frame, record.total, w[4], w[3], w[6], w[5]);
  int64_t a = s * w[1] / 100, b = s * w[2] / 100;
  if (w[7]) {
    if (a >= 2 && a % 2 == 0) --a;
    if (b >= 2 && b % 2 == 0) --b;
  }
  // A small percentage can round down to 0, as 5% of 8 does (40 / 100), and a kernel needs at
  // least one pixel each way.
  a = std::clamp<int64_t>(a, 1, 256);
  b = std::clamp<int64_t>(b, 1, 256);
  if (a * b > 256) b = 256 / a;
  *u = static_cast<int32_t>(a);
  *v = static_cast<int32_t>(b);
}

}  // namespace tsumugi::blurfx
