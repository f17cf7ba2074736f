/*
 * Cross-fades two pictures into the screen, either as plain pixels, through a mask for each
 * picture, or from palette indices. Each put rejects null planes, turns both percents into weights
 * once, and passes a row function to the shared two-plane walker. The walker tests the rectangle
 * against both pictures before the first row is written.
 */
#include "graphics/blitters/CChangeTransLucentBlt.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CChangeTransLucentBlt* TheChangeTransLucentBlt = nullptr;

namespace {

// Walks the rows of two planes read from their first pixels: row(screen row,
// row offset in A, row offset in B). The destination must lie inside the
// screen and the rectangle inside both pitches and heights.
template <class Row>
void ForEachRowOfTwo(int32_t dstX, int32_t dstY, int32_t w, int32_t h, int32_t pitchA, int32_t heightA,
                     int32_t pitchB, int32_t heightB, Row row) {
  // The pictures may differ in size, so each is tested with its own pitch and height; if either
  // test fails, nothing is drawn. The source origin is 0, 0 because the plane pointers already
  // stand at the rectangle's first pixel.
  if (!blend::RectFits(dstX, dstY, 0, 0, w, h, pitchA, heightA)) return;
  if (!blend::RectFits(dstX, dstY, 0, 0, w, h, pitchB, heightB)) return;
  const int64_t screenPitch = ScreenPixels.width;
  // Each plane advances by its own pitch: with pitches 640 and 800, row 2 starts at 1280 in A and
  // 1600 in B. The products are formed in 64 bits.
  for (int32_t j = 0; j < h; ++j) row(ScreenPixels.pixels + (dstY + j) * screenPitch + dstX, int64_t{j} * pitchA, int64_t{j} * pitchB);
}

}  // namespace

// Adding 50 before the division rounds to nearest: 1 percent gives 306 / 100 = 3, where plain
// truncation would give 2. 100 percent gives exactly 256, and anything above is held there.
int32_t CChangeTransLucentBlt::Weight(int32_t percent) {
  if (percent <= 0) return 0;
  // Widened before the multiplication, since a percent above 8388607 times 256 would overflow 32
  // bits before the clamp could act.
  int64_t w = (int64_t{percent} * 256 + 50) / 100;
  return w > 256 ? 256 : static_cast<int32_t>(w);
}

void CChangeTransLucentBlt::BltMask(int32_t dstX, int32_t dstY, int32_t w, int32_t h, const uint32_t* pixelsA,
                                    const uint32_t* pixelsB, const uint8_t* maskA, const uint8_t* maskB,
                                    int32_t pitchA, int32_t heightA, int32_t pitchB, int32_t heightB,
                                    int32_t percentA, int32_t percentB) const {
  if (!pixelsA || !pixelsB || !maskA || !maskB) return;
  const int32_t wA = Weight(percentA), wB = Weight(percentB);
  ForEachRowOfTwo(dstX, dstY, w, h, pitchA, heightA, pitchB, heightB, [&](uint32_t* d, int64_t a, int64_t b) {
    // Offset a serves both pixelsA and maskA, and b both pixelsB and maskB, so each mask must be
    // laid out with its own picture's pitch.
    blend::simd::CrossFadeMaskRow(d, pixelsA + a, pixelsB + b, maskA + a, maskB + b, w, wA, wB);
  });
}

void CChangeTransLucentBlt::Blt(int32_t dstX, int32_t dstY, int32_t w, int32_t h, const uint32_t* pixelsA,
                                const uint32_t* pixelsB, int32_t pitchA, int32_t heightA, int32_t pitchB,
                                int32_t heightB, int32_t percentA, int32_t percentB) const {
  if (!pixelsA || !pixelsB) return;
  // The weights are independent and need not add up to 256; at 100 and 100 percent the row is a
  // saturated sum, so 200 and 100 give 255.
  const int32_t wA = Weight(percentA), wB = Weight(percentB);
  ForEachRowOfTwo(dstX, dstY, w, h, pitchA, heightA, pitchB, heightB, [&](uint32_t* d, int64_t a, int64_t b) {
    blend::simd::CrossFadeRow(d, pixelsA + a, pixelsB + b, w, wA, wB);
  });
}

void CChangeTransLucentBlt::Blt256(int32_t dstX, int32_t dstY, int32_t w, int32_t h, const uint8_t* indicesA,
                                   const uint8_t* indicesB, const uint32_t* paletteA, const uint32_t* paletteB,
                                   int32_t pitchA, int32_t heightA, int32_t pitchB, int32_t heightB,
                                   int32_t percentA, int32_t percentB) const {
  if (!indicesA || !indicesB || !paletteA || !paletteB) return;
  const int32_t wA = Weight(percentA), wB = Weight(percentB);
  ForEachRowOfTwo(dstX, dstY, w, h, pitchA, heightA, pitchB, heightB, [&](uint32_t* d, int64_t a, int64_t b) {
    // The offsets step through the index planes, one byte per pixel; the palettes are passed
    // whole, one for each picture.
    blend::simd::CrossFadePaletteRow(d, indicesA + a, indicesB + b, paletteA, paletteB, w, wA, wB);
  });
}

}  // namespace tsumugi
