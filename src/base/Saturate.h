// Narrowing a wide intermediate to int32 without wrapping: a value beyond the
// range stands at its nearer end. Sums and products of 32-bit numbers that may
// come from outside (setup lists, the system file, save slots, scripts) are
// taken in int64 and brought back through this.
#pragma once

#include <cstdint>

namespace tsumugi {

inline constexpr int32_t SaturateInt32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

}  // namespace tsumugi
