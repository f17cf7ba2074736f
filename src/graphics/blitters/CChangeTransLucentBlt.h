// The cross-fades of two pictures A and B into the screen. A percent becomes
// the weight min(256, (p x 256 + 50) / 100), rounded to nearest (a percent
// below 0 counts as 0). The plane pointers point at the rectangle's first
// pixel of each picture; the pitches are the pictures' widths.
#pragma once

#include <cstdint>

namespace tsumugi {

class CChangeTransLucentBlt {
 public:
  virtual ~CChangeTransLucentBlt() = default;
  // Through both masks: skipped where both are 0; else, with 16384 standing
  // for 1, FA = 64 wA at mA = 255 or (wA mA) >> 2, FB likewise, and
  // d' = sat(T(a, FA) + T(b, FB) + T(d, 16384 - FA - FB)), T(x, F) = (4 x F) >> 16.
  void BltMask(int32_t dstX, int32_t dstY, int32_t w, int32_t h, const uint32_t* pixelsA, const uint32_t* pixelsB,
               const uint8_t* maskA, const uint8_t* maskB, int32_t pitchA, int32_t heightA, int32_t pitchB,
               int32_t heightB, int32_t percentA, int32_t percentB) const;
  // d' = sat(((a wA) >> 8) + ((b wB) >> 8)); the screen is not read.
  void Blt(int32_t dstX, int32_t dstY, int32_t w, int32_t h, const uint32_t* pixelsA, const uint32_t* pixelsB,
           int32_t pitchA, int32_t heightA, int32_t pitchB, int32_t heightB, int32_t percentA,
           int32_t percentB) const;
  // Blt with a = paletteA[indexA] and b = paletteB[indexB].
  void Blt256(int32_t dstX, int32_t dstY, int32_t w, int32_t h, const uint8_t* indicesA, const uint8_t* indicesB,
              const uint32_t* paletteA, const uint32_t* paletteB, int32_t pitchA, int32_t heightA, int32_t pitchB,
              int32_t heightB, int32_t percentA, int32_t percentB) const;

  static int32_t Weight(int32_t percent);
};

extern CChangeTransLucentBlt* TheChangeTransLucentBlt;

}  // namespace tsumugi
