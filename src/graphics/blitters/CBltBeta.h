// The opaque copy of a 32-bit picture.
#pragma once

#include <cstdint>

namespace tsumugi {

class CBltBeta {
 public:
  virtual ~CBltBeta() = default;
  // Copies the rectangle (already clipped to the screen and the picture).
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           int32_t pitch, int32_t height) const;
};

// The blitter set's instance while the set exists, else null.
extern CBltBeta* TheBltBeta;

}  // namespace tsumugi
