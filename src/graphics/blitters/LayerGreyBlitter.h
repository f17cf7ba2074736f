// The partial greyscale puts: the picture moved towards its luminance Y by a
// weight w (0-256): (Y w + s (256 - w)) >> 8 per byte.
#pragma once

#include <cstdint>

namespace tsumugi {

class LayerGreyBlitter {
 public:
  virtual ~LayerGreyBlitter() = default;
  // Written over the screen (the screen is not read).
  void LayerGreyBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                    const uint32_t* pixels, int32_t pitch, int32_t height, int32_t weight) const;
  // Through the mask: m = 0 skips, m = 255 writes the toned pixel t, else
  // (t (m + 1) + d (255 - m)) >> 8.
  void LayerGreyMaskBlt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                        const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height,
                        int32_t weight) const;
};

extern LayerGreyBlitter* TheLayerGreyBlitter;

}  // namespace tsumugi
