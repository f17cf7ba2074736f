// A saturating add (positive percent) or subtract (negative percent) of the
// picture scaled by the percent's weight, through the mask.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAddSubBlt {
 public:
  virtual ~CAddSubBlt() = default;
  // percent is signed, its weight truncated towards zero; nothing for 0. With
  // a mask: m = 0 skips, else ((t m) >> 8) + ((d (256 - m)) >> 8) with t the
  // added or subtracted value. mask may be null: every pixel becomes t.
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint32_t* pixels,
           const uint8_t* mask, int32_t pitch, int32_t height, int32_t percent) const;
};

extern CAddSubBlt* TheAddSubBlt;

}  // namespace tsumugi
