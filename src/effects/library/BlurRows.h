// The row kernels of the box blurs. The plain blurs' column sums hold a
// pixel's three channels in 16-bit lanes (blue bits 0-15, green 16-31, red
// 32-47) and, where counted, the number of pixels in lane 3; every add and
// subtract wraps in its own lane. The character blur's are 32-bit.
//
// Each kernel comes in a serial reference form (plain code, or one pixel per
// SSE2 register on x86) and in vector forms that give the same bits: SSE2 and
// AVX2 (in BlurRowsAvx2.cpp, the one file built with AVX2 on). Kernels() gives
// the widest form the processor runs.
#pragma once

#include <cstdint>

namespace tsumugi::blurfx {

// A kept pixel no window reached: the screen keeps its own there. Drawn pixels
// have bits 24-31 clear.
constexpr uint32_t kSkipped = 0xFF000000u;

// 2 x (32768 / n, at most 32767) for a window of n pixels (1..256), the factor
// a counted window's sum is scaled by; 0 for n = 0.
uint16_t CountFactor(int32_t n);
// CountFactor(n) in the three channel lanes of a sum (lane 3 0), for n 0..256.
const uint64_t* CountFactorLanes();

// The kernels of one form.
struct SRowKernels {
  // Adds (sign > 0) or takes away the lanes of n pixels from n column sums;
  // with counted set, lane 3 counts the pixels.
  void (*addLanes)(uint64_t* sums, const uint32_t* pixels, int64_t n, int sign, bool counted);
  // The window moved down a row: adds the lanes of the n pixels entering and
  // takes away those of the n leaving (lane 3 keeps its count).
  void (*moveLanes)(uint64_t* sums, const uint32_t* entering, const uint32_t* leaving, int64_t n);
  // One output row of n pixels from column sums counted in lane 3: pixel x is
  // the sum of the window of span columns from x, scaled by CountFactor of
  // its count as 2 x (((s >> 1) x factor) >> 16) per channel, clamped to
  // 0..255. sum holds the first window's sum; each later window adds the
  // column entering and takes away the one leaving. A window without pixels
  // leaves screen[x] as it is and writes kSkipped to kept[x]; kept may be null.
  void (*countedRow)(uint32_t* screen, uint32_t* kept, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum);
  // One row of n pixels, pixel x the sum of the window of span columns from x
  // scaled by f (at most 65535), the windows as in countedRow.
  void (*fixedRow)(uint32_t* row, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum, uint32_t f);
  // One output row of the full-screen blur: pixel i is the sum of the u column
  // sums from starts[i] (non-decreasing from 0, steps of at most one), scaled
  // by f as in fixedRow. sum holds the first window's sum; scratch holds
  // starts[w - 1] + 9 pixels.
  void (*scaledRow)(uint32_t* row, const uint64_t* sums, const int32_t* starts, int32_t w, int32_t u, uint64_t sum,
                    uint32_t f, uint32_t* scratch);
  // The kept result onto the screen: every pixel but kSkipped.
  void (*putKept)(uint32_t* screen, const uint32_t* kept, int64_t n);

  // The character blur's columns hold four 32-bit sums: blue x mask, green x
  // mask, red x mask and mask. Adds (or takes away) those of n pixels with
  // their mask values to n columns.
  void (*addWeighted)(uint32_t* sums, const uint32_t* pixels, const uint8_t* mask, int64_t n, bool add);
  // The window moved down a row: adds the n pixels entering and takes away the
  // n leaving.
  void (*moveWeighted)(uint32_t* sums, const uint32_t* entering, const uint8_t* enteringMask,
                       const uint32_t* leaving, const uint8_t* leavingMask, int64_t n);
  // One output row of the character blur over n screen pixels: with A = sum x
  // f / 65536 per channel and M = mask sum x f / 65536, a pixel becomes
  // (A + (254 - M) x screen) >> 8, its bits 24-31 kept; a window whose mask
  // sum is 0 leaves it. sum holds the first window's four sums; pixel x > 0
  // adds the four at in + 4 (x - 1) and takes away those at out + 4 (x - 1).
  // Column sums below 2^24, f below 32768.
  void (*weightedRow)(uint32_t* row, int64_t n, const uint32_t* sum, const uint32_t* in, const uint32_t* out,
                      uint32_t f);
};

const SRowKernels& ReferenceKernels();
// Null where the form is not built (SSE2 on x86) or, for AVX2, where the
// processor does not have it.
const SRowKernels* Sse2Kernels();
const SRowKernels* Avx2Kernels();
// The widest form the processor runs.
const SRowKernels& Kernels();

}  // namespace tsumugi::blurfx
