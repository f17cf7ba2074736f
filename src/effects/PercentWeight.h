// The blend weight 0..256 of the filter effects: a percent curve run on
// percent x 256 and divided by 100.
#pragma once

#include <algorithm>
#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

inline int32_t CurvedWeight(int32_t frame, int32_t total, int32_t fromPercent, int32_t toPercent, int32_t period,
                            int32_t type) {
  const int32_t from = SaturateInt32(int64_t{fromPercent} * 256);
  const int32_t to = SaturateInt32(int64_t{toPercent} * 256);
  return std::clamp(GetCurveValue(frame, total, from, to, period, type) / 100, 0, 256);
}

}  // namespace tsumugi
