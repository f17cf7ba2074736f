// A solid box in the colour (r << 16) | (g << 8) | b, clipped to the screen.
#pragma once

#include <cstdint>

namespace tsumugi {

class CBoxFill {
 public:
  virtual ~CBoxFill() = default;
  void Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
};
extern CBoxFill* TheBoxFill;

}  // namespace tsumugi
