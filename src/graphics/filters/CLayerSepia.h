// Whole-screen filter: blends the screen towards its grey tinted by (r, g, b)
// (each channel := grey x tint >> 8) by a weight 0-256.
#pragma once

#include <cstdint>

namespace tsumugi {

class CLayerSepia {
 public:
  virtual ~CLayerSepia() = default;
  // Weights outside 0-256 are clamped; results are saturated to 0-255.
  virtual void Apply(int32_t weight, int32_t r, int32_t g, int32_t b);
  // The same over a rectangle of the screen (clipped to it).
  virtual void ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t weight, int32_t r, int32_t g,
                         int32_t b);
};
extern CLayerSepia* TheLayerSepia;

}  // namespace tsumugi
