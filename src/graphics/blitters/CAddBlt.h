// The additive put: d' = min(255, s + d) per byte.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAddBlt {
 public:
  virtual ~CAddBlt() = default;
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           int32_t pitch, int32_t height) const;
};

extern CAddBlt* TheAddBlt;

}  // namespace tsumugi
