// What the three box blurs share: their parameters and the kernel size a frame uses.
#pragma once

#include <cstdint>

#include "effects/CLayerRecord.h"

namespace tsumugi::blurfx {

// Words 0 frames (20), 1 kernel width (8), 2 kernel height (8), 3 to % (100),
// 4 from % (= 3), 5 curve type, 6 period, 7 odd sizes; with words = 9 also
// 8 extend the bottom row. Width and height 1..256 with an area of at most 256
// pixels, percents 0..100, the period at least 0.
void StartBlur(CLayerRecord& record, int32_t count, const int32_t* params, int32_t words);
// The kernel width u and height v of the record's current frame.
void KernelSize(const CLayerRecord& record, int32_t* u, int32_t* v);

// A pixel's three channels in 16-bit lanes: blue bits 0-15, green 16-31, red 32-47.
inline uint64_t Lanes(uint32_t p) {
  return (uint64_t{(p >> 16) & 0xFF} << 32) | (uint64_t{(p >> 8) & 0xFF} << 16) | (p & 0xFF);
}

// Adds (sign > 0) or takes away the lanes of n pixels from n column sums; with
// counted set, lane 3 counts the pixels.
void AddLanes(uint64_t* sums, const uint32_t* pixels, int64_t n, int sign, bool counted);

// 2 x (((s >> 1) x f) >> 16) for the three lanes of a sum, clamped to 0..255,
// as a 0x00RRGGBB pixel (f at most 65535).
uint32_t ScaledPixel(uint64_t sum, uint32_t f);

// One output row of the full-screen blur: pixel i is the scaled sum of the u
// column sums from starts[i] (non-decreasing, steps of at most one); sum holds
// the first window's sum.
void ScaledRow(uint32_t* row, const uint64_t* sums, const int32_t* starts, int32_t w, int32_t u, uint64_t sum,
               uint32_t f);

}  // namespace tsumugi::blurfx
