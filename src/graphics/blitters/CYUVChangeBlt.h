// The luminance transfer: the screen keeps its colour balance and takes the
// picture's brightness.
#pragma once

#include <cstdint>

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

class CYUVChangeBlt {
 public:
  // Fills the reciprocal table: entry 0 is 32767, entry i is 32767 / i.
  CYUVChangeBlt();
  virtual ~CYUVChangeBlt() = default;
  // For each pixel (skipped where a mask is given and m = 0): Yp and Ys the
  // luminances (7472 b + 38468 g + 19596 r) >> 16 of the picture and screen
  // pixels, k = (Yp table[Ys]) >> 8 and v = (k d) >> 7 per screen channel;
  // without a mask or at m = 255 d' = min(255, v), else
  // min(255, (((v m) >> 7) + ((d (255 - m)) >> 7)) >> 1). mask may be null.
  void Blt(const uint32_t* pixels, const uint8_t* mask, int32_t unused1, int32_t unused2, int32_t dstX, int32_t dstY,
           int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t pitch, int32_t height) const;

  const blend::YuvTable& Table() const { return table_; }

 private:
  blend::YuvTable table_;
};

extern CYUVChangeBlt* TheYUVChangeBlt;

}  // namespace tsumugi
