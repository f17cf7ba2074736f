// Per-pixel kernels shared by the whole-screen filters and the shape fills.
// Each works on a run of n contiguous 0x00RRGGBB pixels in place; channels are
// the four bytes B, G, R, X of a pixel in memory order, and every kernel's
// arithmetic is exact integer arithmetic per channel.
//
// The kernels in the namespace `scalar` are the plain reference forms. The
// unqualified kernels give the same pixels, in vector form when the arguments
// fit 16-bit lanes (SSE2; the fill, the add-subtract, the negative, the channel
// multiply, the grey and the layer tints through the blitters' row kernels,
// AVX2 where the processor has it), else the reference.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

// The colour (r << 16) | (g << 8) | b; the components are not clamped.
inline uint32_t PackColour(int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

inline int32_t ClampInt(int64_t v, int32_t lo, int32_t hi) {
  return v < lo ? lo : v > hi ? hi : static_cast<int32_t>(v);
}

// Luminance of a pixel: the two partial sums are shifted separately, so white gives 253.
inline uint32_t PixelLuma(uint32_t p) {
  const uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
  return ((29 * b + 150 * g) >> 8) + ((76 * r) >> 8);
}

// A blend towards a constant colour: per channel (B, G, R, X)
// v := (weighted[c] + v * weight) >> 8, saturated to 0-255.
struct SConstantBlend {
  int64_t weighted[4] = {0, 0, 0, 0};
  int64_t weight = 256;
};
// weighted := colour component x colourWeight (0 for X), weight := screenWeight.
SConstantBlend MakeConstantBlend(int32_t r, int32_t g, int32_t b, int64_t colourWeight, int64_t screenWeight);
uint32_t BlendConstantPixel(uint32_t p, const SConstantBlend& blend);

// Packed per-byte amounts for AddSubRun.
struct SAddSubBytes {
  uint32_t add = 0;
  uint32_t sub = 0;
};
// Positive amounts add, negative ones subtract, each capped at 255; X gets neither.
SAddSubBytes MakeAddSubBytes(int64_t r, int64_t g, int64_t b);

namespace scalar {
void AddSubRun(uint32_t* p, size_t n, const SAddSubBytes& bytes);
void MultiRun(uint32_t* p, size_t n, const uint32_t k[3]);
void FadeRun(uint32_t* p, size_t n, uint32_t mul, const int32_t colourTerm[4]);
void GreyRun(uint32_t* p, size_t n);
void LayerGreyRun(uint32_t* p, size_t n, uint32_t w);
void LayerSepiaRun(uint32_t* p, size_t n, uint32_t w, const int32_t tint[3]);
void BlendConstantRun(uint32_t* p, size_t n, const SConstantBlend& blend);
}  // namespace scalar

// Every pixel := colour.
void FillRun(uint32_t* p, size_t n, uint32_t colour);
// Every pixel ^= bits.
void XorRun(uint32_t* p, size_t n, uint32_t bits);
// Per byte: v := min(255, v + add byte) then max(0, v - sub byte).
void AddSubRun(uint32_t* p, size_t n, const SAddSubBytes& bytes);
// B, G, R := (v * k[c]) >> 8 with k[c] in 0-256 (B, G, R order); X := 0.
void MultiRun(uint32_t* p, size_t n, const uint32_t k[3]);
// Per channel v := (v * mul) >> 16 plus colourTerm[c] (B, G, R, X order),
// saturated to 0-255; mul in 0-65535, colour terms in -256..256.
void FadeRun(uint32_t* p, size_t n, uint32_t mul, const int32_t colourTerm[4]);
// Pixel := luma * 0x010101 (X := 0).
void GreyRun(uint32_t* p, size_t n);
// Every channel, X included: v := (luma * w + v * (256 - w)) >> 8, w in 0-256.
void LayerGreyRun(uint32_t* p, size_t n, uint32_t w);
// Tint t[c] := (luma * tint[c]) >> 8 (B, G, R order; 0 for X), then per
// channel v := (t * w + v * (256 - w)) >> 8 saturated; w in 0-256.
void LayerSepiaRun(uint32_t* p, size_t n, uint32_t w, const int32_t tint[3]);
// BlendConstantPixel over the run.
void BlendConstantRun(uint32_t* p, size_t n, const SConstantBlend& blend);

// Calls run(pixels, count) once for the width x height visible pixels of the
// screen (the spare rows below are left alone); nothing without a screen.
template <class Run>
void ForWholeScreen(Run run) {
  if (!ScreenPixels.pixels || ScreenPixels.width <= 0 || ScreenPixels.height <= 0) return;
  run(ScreenPixels.pixels, static_cast<size_t>(ScreenPixels.width) * static_cast<size_t>(ScreenPixels.height));
}

// Calls run(pixels, w) for each row of a rectangle already clipped to the
// screen; a rectangle of whole rows is one run of w x h pixels.
template <class Run>
void ForEachScreenRow(int32_t x, int32_t y, int32_t w, int32_t h, Run run) {
  if (!ScreenPixels.pixels) return;
  const size_t pitch = static_cast<size_t>(ScreenPixels.width);
  uint32_t* row = ScreenPixels.pixels + static_cast<size_t>(y) * pitch + static_cast<size_t>(x);
  if (static_cast<size_t>(w) == pitch) {
    if (h > 0) run(row, pitch * static_cast<size_t>(h));
    return;
  }
  for (int32_t j = 0; j < h; ++j, row += pitch) run(row, static_cast<size_t>(w));
}

}  // namespace tsumugi
