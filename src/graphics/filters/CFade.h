// Whole-screen filter: mixes the screen at one percent with a colour at another
// (each 0-100, clamped): channel := screen x p1 % + colour x p2 %, weighted by
// p x 32767 / 100, so 100 % of a 255 channel gives 254.
#pragma once

#include <cstdint>

namespace tsumugi {

class CFade {
 public:
  virtual ~CFade() = default;
  // colourPercent -1 means 100 - screenPercent; g or b of -1 repeats the previous component.
  virtual void Apply(int32_t screenPercent, int32_t r, int32_t g, int32_t b, int32_t colourPercent);
};
extern CFade* TheFade;

}  // namespace tsumugi
