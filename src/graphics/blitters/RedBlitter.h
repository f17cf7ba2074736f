// The red-only puts: the picture's red channel alone (pixel AND 0x00FF0000).
#pragma once

#include <cstdint>

namespace tsumugi {

class RedBlitter {
 public:
  virtual ~RedBlitter() = default;
  // Skips the colour key (pixel (0, 0)).
  void RedBltKey(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                 const uint32_t* pixels, int32_t pitch, int32_t height) const;
  // Skips the key index; palette[index] AND 0x00FF0000.
  void RedBlt256Key(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                    const uint8_t* indices, const uint32_t* palette, int32_t pitch, int32_t height) const;
  // m = 0 skips; m = 255 writes the red pixel r; else (r m + d (255 - m)) >> 8 per byte.
  void RedMaskBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                  const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height) const;
};

extern RedBlitter* TheRedBlitter;

}  // namespace tsumugi
