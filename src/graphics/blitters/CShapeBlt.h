// A silhouette fill: one colour wherever an 8-bit shape plane differs from its
// byte at the rectangle's first position.
#pragma once

#include <cstdint>

namespace tsumugi {

class CShapeBlt {
 public:
  virtual ~CShapeBlt() = default;
  // Writes (red << 16) | (green << 8) | blue where the shape byte differs
  // from the byte at (srcX, srcY).
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint8_t* shape,
           int32_t pitch, int32_t height, int32_t red, int32_t green, int32_t blue) const;
};

extern CShapeBlt* TheShapeBlt;

}  // namespace tsumugi
