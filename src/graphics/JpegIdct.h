// The inverse transforms and the colour conversion of the JPEG decoder.
//
// Both transforms are the scaled inverse DCT of Arai, Agui and Nakajima: the
// coefficients are multiplied by a(i) x a(j) (a(0) = 1, a(k) = cos(k pi / 16) x
// sqrt 2) before two 1-D passes (columns, then rows) that need only five
// multiplications each.
//
// - Integer transform: 16-bit lanes throughout. The coefficients arrive already
//   multiplied by the scaled quantisation table (two fraction bits); every sum
//   wraps to 16 bits; a rotation is the upper half of (value << 2) x c x 16384
//   (for -2.613125930: (value << 3) x c x 8192). The output is (v + 16) >> 5
//   plus 128, saturated to 0..255.
// - Floating-point transform: single precision, dequantised coefficients times
//   the scale table a(i) x a(j) / 8, output centred on 0.
//
// Colour conversion takes one MCU row of samples: Y at 8H or 16 samples, Cb and
// Cr at one sample per H pixels, and writes 0x00RRGGBB pixels.
//
// Each kernel has a scalar form (the reference) and, on x86-64, an SSE2 form
// that gives the same bits.
#pragma once

#include <cstdint>

namespace tsumugi::jpeg {

// Rotation constants of the integer transform.
inline constexpr int16_t kFix1414 = 23170;   // 1.414213562 x 16384
inline constexpr int16_t kFix1847 = 30274;   // 1.847759065 x 16384
inline constexpr int16_t kFix1082 = 17734;   // 1.082392200 x 16384
inline constexpr int16_t kFixM2613 = -21407; // -2.613125930 x 8192

// The AAN factors 16384 x a(i) x a(j) in natural order.
extern const int32_t kAanScales[64];

// coefficients: 64 values in natural order, dequantised and scaled.
// out: 8 x 8 samples at pitch bytes per row.
void IdctIntScalar(const int16_t* coefficients, uint8_t* out, int pitch);
void IdctFloatScalar(const float* coefficients, const float* scale, float* out, int pitch);
// The value every sample of a block with only a DC coefficient gets.
uint8_t IdctIntDcOnly(int16_t dc);

// count pixels; chromaShift 1 when one chroma sample covers two pixels.
void ColourRowIntScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int chromaShift, int count,
                        uint32_t* out);
void ColourRowFloatScalar(const float* y, const float* cb, const float* cr, int chromaShift, int count,
                          uint32_t* out);

// 1 when the SSE2 kernels below exist in this build.
int HaveSse2Kernels();
// Same results as the scalar forms; count a multiple of 8.
void IdctIntSse2(const int16_t* coefficients, uint8_t* out, int pitch);
void ColourRowIntSse2(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int chromaShift, int count,
                      uint32_t* out);

}  // namespace tsumugi::jpeg
