// The put through the mask: m = 0 skips, m = 255 copies, other values give
// ((s m) >> 8) + ((d (256 - m)) >> 8), two separate shifts.
#pragma once

#include <cstdint>

namespace tsumugi {

class CMaskBlt {
 public:
  virtual ~CMaskBlt() = default;
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           const uint8_t* mask, int32_t pitch, int32_t height) const;
};

extern CMaskBlt* TheMaskBlt;

}  // namespace tsumugi
