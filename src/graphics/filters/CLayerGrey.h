// Whole-screen filter: blends every channel, X included, towards the pixel's
// grey by a weight 0-256 (0 leaves the screen, 256 is the full grey).
#pragma once

#include <cstdint>

namespace tsumugi {

class CLayerGrey {
 public:
  virtual ~CLayerGrey() = default;
  // Weights outside 0-256 are clamped.
  virtual void Apply(int32_t weight);
  // The same over a rectangle of the screen (clipped to it).
  virtual void ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t weight);
};
extern CLayerGrey* TheLayerGrey;

}  // namespace tsumugi
