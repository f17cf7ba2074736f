// A uniformly translucent put that skips the colour key (pixel (0, 0)).
#pragma once

#include <cstdint>

namespace tsumugi {

class CTransLucentBlt2 {
 public:
  virtual ~CTransLucentBlt2() = default;
  // Nothing when percent <= 0.
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           int32_t pitch, int32_t height, int32_t percent) const;
};

extern CTransLucentBlt2* TheTransLucentBlt2;

}  // namespace tsumugi
