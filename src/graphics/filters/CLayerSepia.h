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
};
extern CLayerSepia* TheLayerSepia;

}  // namespace tsumugi
