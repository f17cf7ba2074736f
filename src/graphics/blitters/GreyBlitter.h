// The greyscale puts. Without a mask the grey is the picture's green channel
// (written into red, green and blue, bits 24-31 zero); through a mask it is the
// luminance Y = ((29 b + 150 g) >> 8) + ((76 r) >> 8).
#pragma once

#include <cstdint>

namespace tsumugi {

class GreyBlitter {
 public:
  virtual ~GreyBlitter() = default;
  void GreyBltBeta(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                   const uint32_t* pixels, int32_t pitch, int32_t height) const;
  // Skips the colour key (pixel (0, 0)).
  void GreyBltKey(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                  const uint32_t* pixels, int32_t pitch, int32_t height) const;
  // The green channel of palette[index].
  void GreyBlt256(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                  const uint8_t* indices, const uint32_t* palette, int32_t pitch, int32_t height) const;
  // Skips the key index (the index of pixel (0, 0)).
  void GreyBlt256Key(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                     const uint8_t* indices, const uint32_t* palette, int32_t pitch, int32_t height) const;
  // m = 0 skips; m = 255 writes Y into all four bytes; else (Y m + d (255 - m)) >> 8.
  void GreyMaskBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                   const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height) const;
};

extern GreyBlitter* TheGreyBlitter;

}  // namespace tsumugi
