// The opaque copy of an indexed picture through its palette.
#pragma once

#include <cstdint>

namespace tsumugi {

class CBlt256Beta {
 public:
  virtual ~CBlt256Beta() = default;
  void Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, const uint8_t* indices,
           const uint32_t* palette, int32_t pitch, int32_t height) const;
};

extern CBlt256Beta* TheBlt256Beta;

}  // namespace tsumugi
