// An additive box: each colour component scaled by the percent (not clamped)
// is added to the screen when positive and subtracted when negative, with
// saturation; clipped to the screen.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAddBoxFill {
 public:
  virtual ~CAddBoxFill() = default;
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b, int32_t percent);
};
extern CAddBoxFill* TheAddBoxFill;

}  // namespace tsumugi
