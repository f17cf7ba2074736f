// One-pixel lines: solid, translucent (the colour weighs percent x 255 / 100
// and the screen the rest, out of 256, so 100 % of a 255 component gives 254),
// and translucent with fractional end points. Only the points on the screen are
// drawn.
#pragma once

#include <cstdint>

namespace tsumugi {

class CLine {
 public:
  virtual ~CLine() = default;
  void Draw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g, int32_t b);
  void DrawForward(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g, int32_t b);
  // percent is clamped to 0-100.
  void DrawPercent(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g, int32_t b,
                   int32_t percent);
  void DrawPercentForward(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g, int32_t b,
                          int32_t percent);
  // Steps in single precision; percent is clamped to 0-100. A line of more than
  // 2^24 - 1 steps (beyond exact float stepping) or with an end point that is
  // not finite draws nothing.
  void DrawAA(float x0, float y0, float x1, float y1, int32_t r, int32_t g, int32_t b, int32_t percent);
};
extern CLine* TheLine;

}  // namespace tsumugi
