// The tinted greyscale puts: per channel the luminance scaled by the tint,
// ((Y t) >> 8), moved towards by a weight w (0-256):
// ((((Y t) >> 8) w) + s (256 - w)) >> 8. Bits 24-31 have no tint (t = 0).
#pragma once

#include <cstdint>

namespace tsumugi {

class LayerSepiaBlitter {
 public:
  virtual ~LayerSepiaBlitter() = default;
  // Written over the screen (the screen is not read).
  void LayerSepiaBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                     const uint32_t* pixels, int32_t pitch, int32_t height, int32_t weight, int32_t red,
                     int32_t green, int32_t blue) const;
  // Through the mask as LayerGreyBlitter::LayerGreyMaskBlt.
  void LayerSepiaMaskBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                         const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height,
                         int32_t weight, int32_t red, int32_t green, int32_t blue) const;
};

extern LayerSepiaBlitter* TheLayerSepiaBlitter;

}  // namespace tsumugi
