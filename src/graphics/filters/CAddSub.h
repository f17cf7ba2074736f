// Whole-screen filter: adds (positive) or subtracts (negative) an amount per
// channel with saturation. An amount of -9999 for g or b repeats the previous one.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAddSub {
 public:
  static constexpr int32_t kRepeat = -9999;

  virtual ~CAddSub() = default;
  virtual void Apply(int32_t r, int32_t g, int32_t b);
  virtual void ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
};
extern CAddSub* TheAddSub;

}  // namespace tsumugi
