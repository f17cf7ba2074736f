// What the drifting sprite effects (the drifting petals and the fireflies)
// share: a bound that keeps positions far inside int64 whatever the
// parameters, the draws of the system's one random generator, and rounding
// held to a range that later sums cannot overflow.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/SystemRandom.h"

namespace tsumugi::drift {

inline constexpr int64_t kPositionLimit = int64_t{1} << 60;

inline int64_t Draw() { return SystemRandom().Next(); }

// trunc(v + 0.5), held to a range that later sums cannot overflow.
inline int64_t RoundHalfUp(double v) {
  const double r = std::trunc(v + 0.5);
  if (!(r == r)) return 0;
  return static_cast<int64_t>(std::clamp(r, -4.5e15, 4.5e15));
}

}  // namespace tsumugi::drift
