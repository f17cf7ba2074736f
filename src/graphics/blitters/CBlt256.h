// The keyed copy of an indexed picture through its palette: indices equal to
// the index of pixel (0, 0) are skipped.
#pragma once

#include <cstdint>

namespace tsumugi {

class CBlt256 {
 public:
  virtual ~CBlt256() = default;
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint8_t* indices,
           const uint32_t* palette, int32_t pitch, int32_t height) const;
};

extern CBlt256* TheBlt256;

}  // namespace tsumugi
