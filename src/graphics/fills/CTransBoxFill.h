// A translucent box: the colour weighs k = percent x 256 / 100 (percent clamped
// to 0-100) and the screen 256 - k; clipped to the screen.
#pragma once

#include <cstdint>

namespace tsumugi {

class CTransBoxFill {
 public:
  virtual ~CTransBoxFill() = default;
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b, int32_t percent);
};
extern CTransBoxFill* TheTransBoxFill;

}  // namespace tsumugi
