// The colour-keyed copy of a 32-bit picture: pixels equal to the picture's
// pixel (0, 0) are skipped.
#pragma once

#include <cstdint>

namespace tsumugi {

class CBlt {
 public:
  virtual ~CBlt() = default;
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           int32_t pitch, int32_t height) const;
};

extern CBlt* TheBlt;

}  // namespace tsumugi
