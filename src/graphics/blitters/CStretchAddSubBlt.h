// The scaled put of CStretchBlt with every sampled picture pixel first offset
// by a colour (saturating add of the positive parts, then saturating subtract
// of the negative parts). The colour key is compared before the offset.
#pragma once

#include <cstdint>

namespace tsumugi {

class CStretchAddSubBlt {
 public:
  virtual ~CStretchAddSubBlt() = default;
  void Blt(const uint32_t* pixels, const uint8_t* mask, int keyFlag, int32_t percent, int32_t red, int32_t green,
           int32_t blue, int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t dstW, int32_t dstH,
           int32_t srcW, int32_t srcH, int32_t width, int32_t height) const;
};

extern CStretchAddSubBlt* TheStretchAddSubBlt;

}  // namespace tsumugi
