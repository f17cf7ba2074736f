// A uniformly translucent put: d' = (s a + d (256 - a)) >> 8 with a the
// percent's weight, one shift of the sum.
#pragma once

#include <cstdint>

namespace tsumugi {

class CTransLucentBlt0 {
 public:
  virtual ~CTransLucentBlt0() = default;
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           int32_t pitch, int32_t height, int32_t percent) const;
};

extern CTransLucentBlt0* TheTransLucentBlt0;

}  // namespace tsumugi
