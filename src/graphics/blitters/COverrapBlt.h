// The whole-screen blends of one or two pictures at least the screen's size.
// A percent becomes the weight p x 256 / 100 clamped to 0-256. Rows are done
// in pairs of pixels: with an odd screen width the last column is not written.
#pragma once

#include <cstdint>

namespace tsumugi {

class COverrapBlt {
 public:
  virtual ~COverrapBlt() = default;
  // Every screen pixel becomes (d aScreen + s aPicture) >> 8 (one shift of the
  // sum, saturated at 255), s read from the screen-sized window at (srcX, srcY).
  void Blt(const uint32_t* pixels, int32_t percentScreen, int32_t percentPicture, int32_t srcX, int32_t srcY,
           int32_t width, int32_t height) const;
  // Every screen pixel becomes (a aA + b aB) >> 8 (saturated at 255).
  void BltPictures(const uint32_t* pixelsA, const uint32_t* pixelsB, int32_t percentA, int32_t percentB, int32_t xA,
                   int32_t yA, int32_t widthA, int32_t heightA, int32_t xB, int32_t yB, int32_t widthB,
                   int32_t heightB) const;
};

extern COverrapBlt* TheOverrapBlt;

}  // namespace tsumugi
