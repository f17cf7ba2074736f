// A put of the picture offset by a colour (saturating add of the positive
// parts, then saturating subtract of the negative parts), at a percent, keyed
// or through the mask.
#pragma once

#include <cstdint>

namespace tsumugi {

class CColorAddBlt {
 public:
  virtual ~CColorAddBlt() = default;
  // With the key flag and a mask: by the mask scaled by the percent's weight
  // k ((m a) >> 8, or m at 100 %): k = 255 writes the offset pixel e, else
  // (e k + d (255 - k)) >> 8; m = 0 skips. With the key flag and no mask: the
  // key is skipped, the rest as without the flag. Without the key flag: e at
  // 100 %, else (e a + d (256 - a)) >> 8. mask may be null.
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           const uint8_t* mask, int32_t pitch, int32_t height, int keyFlag, int32_t red, int32_t green,
           int32_t blue, int32_t percent) const;
};

extern CColorAddBlt* TheColorAddBlt;

}  // namespace tsumugi
