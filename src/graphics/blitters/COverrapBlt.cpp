/*
 * Blends a whole screen from the screen and one picture, or from two pictures. Both puts first
 * require a screen-sized window inside each picture, then run WeightedSumRow over every screen row
 * with weights computed once. No clipping is done: a window that does not fit draws nothing.
 */
#include "graphics/blitters/COverrapBlt.h"

#include "graphics/ScreenPixels.h"
#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

COverrapBlt* TheOverrapBlt = nullptr;

namespace {

// The screen-sized window at (x, y) lies inside a picture of width x height.
bool CoversScreen(const uint32_t* pixels, int32_t x, int32_t y, int32_t width, int32_t height) {
  // The sums are made in 64 bits so that a large x or y cannot wrap and pass the test. The null
  // test also covers the picture pointer for both puts.
  return pixels && x >= 0 && y >= 0 && int64_t{x} + ScreenPixels.width <= width &&
         int64_t{y} + ScreenPixels.height <= height;
}

// Offset of the window's given row in the picture: x = 10, y = 20, width 1000 and row 3 give 23 *
// 1000 + 10 = 23010.
int64_t At(int32_t x, int32_t y, int32_t width, int32_t row) { return (int64_t{y} + row) * width + x; }

}  // namespace

void COverrapBlt::Blt(const uint32_t* pixels, int32_t percentScreen, int32_t percentPicture, int32_t srcX,
                      int32_t srcY, int32_t width, int32_t height) const {
  if (!ScreenPixels.pixels || !CoversScreen(pixels, srcX, srcY, width, height)) return;
  const int32_t aS = blend::PercentWeight(percentScreen), aP = blend::PercentWeight(percentPicture);
  // Rounds down to whole pairs: a width of 801 gives 800, a width of 1 gives 0.
  const int32_t n = ScreenPixels.width / 2 * 2;
  for (int32_t j = 0; j < ScreenPixels.height; ++j) {
    uint32_t* d = ScreenPixels.pixels + int64_t{j} * ScreenPixels.width;
    // The screen row is both the first source and the destination, so the blend works in place.
    blend::simd::WeightedSumRow(d, d, pixels + At(srcX, srcY, width, j), n, aS, aP);
  }
}

void COverrapBlt::BltPictures(const uint32_t* pixelsA, const uint32_t* pixelsB, int32_t percentA, int32_t percentB,
                              int32_t xA, int32_t yA, int32_t widthA, int32_t heightA, int32_t xB, int32_t yB,
                              int32_t widthB, int32_t heightB) const {
  // Both windows are tested before any write, so one unfit picture leaves the screen as it was.
  if (!ScreenPixels.pixels || !CoversScreen(pixelsA, xA, yA, widthA, heightA) ||
      !CoversScreen(pixelsB, xB, yB, widthB, heightB))
    return;
  const int32_t aA = blend::PercentWeight(percentA), aB = blend::PercentWeight(percentB);
  const int32_t n = ScreenPixels.width / 2 * 2;
  for (int32_t j = 0; j < ScreenPixels.height; ++j) {
    blend::simd::WeightedSumRow(ScreenPixels.pixels + int64_t{j} * ScreenPixels.width, pixelsA + At(xA, yA, widthA, j),
                                pixelsB + At(xB, yB, widthB, j), n, aA, aB);
  }
}

}  // namespace tsumugi
