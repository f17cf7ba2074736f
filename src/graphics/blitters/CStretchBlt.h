// The scaled put: nearest neighbour from a source rectangle of a 32-bit
// picture into a destination rectangle of the screen; a negative source size
// mirrors.
#pragma once

#include <cstdint>

namespace tsumugi {

class CStretchBlt {
 public:
  virtual ~CStretchBlt() = default;
  // Without the key flag an opaque copy. With it: through the mask when one
  // is given (scaled by the percent's weight when percent != 100), else keyed
  // on pixel (0, 0) (blended at the weight when percent != 100). The blends
  // here give ((s k) >> 8) + ((d (255 - k)) >> 8). The destination is clipped
  // to the screen; the source span must lie inside the picture.
  void Blt(const uint32_t* pixels, const uint8_t* mask, int keyFlag, int32_t percent, int32_t dstX, int32_t dstY,
           int32_t srcX, int32_t srcY, int32_t dstW, int32_t dstH, int32_t srcW, int32_t srcH, int32_t width,
           int32_t height) const;
};

extern CStretchBlt* TheStretchBlt;

}  // namespace tsumugi
