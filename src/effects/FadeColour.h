// Colour words of the fade and flash effects: -1 for green or blue repeats the
// channel before it.
#pragma once

#include <cstdint>

namespace tsumugi {

struct SFadeColour {
  int32_t red;
  int32_t green;
  int32_t blue;
};

inline SFadeColour ResolveFadeColour(int32_t red, int32_t green, int32_t blue) {
  if (green == -1) green = red;
  if (blue == -1) blue = green;
  return {red, green, blue};
}

}  // namespace tsumugi
