// Whole-screen filter: every pixel := (r << 16) | (g << 8) | b; -1 for g or b
// repeats the previous component. The components are not clamped.
#pragma once

#include <cstdint>

namespace tsumugi {

class CFillScreen {
 public:
  virtual ~CFillScreen() = default;
  virtual void Apply(int32_t r, int32_t g, int32_t b);
  // The same over a rectangle of the screen (clipped to it).
  virtual void ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
};
extern CFillScreen* TheFillScreen;

}  // namespace tsumugi
