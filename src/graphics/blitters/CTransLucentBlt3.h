// A put through the mask with every mask value scaled by a percent.
#pragma once

#include <cstdint>

namespace tsumugi {

class CTransLucentBlt3 {
 public:
  virtual ~CTransLucentBlt3() = default;
  // Nothing when percent <= 0. m = 255 blends by the weight a alone; other
  // mask values by u = (m a) >> 8 against 255 - u; m = 0 skips.
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           const uint8_t* mask, int32_t pitch, int32_t height, int32_t percent) const;
};

extern CTransLucentBlt3* TheTransLucentBlt3;

}  // namespace tsumugi
