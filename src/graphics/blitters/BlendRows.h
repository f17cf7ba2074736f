// The per-row blend kernels behind every blitter, and the rectangle walk that
// feeds them. Each kernel blends n pixels of one row: d is the screen row (read
// and written), s the picture row, m the picture's mask row. Every kernel
// treats all four bytes of a pixel alike, bits 24-31 included.
//
// Each kernel exists in four namespaces with the same signature and the same
// results: blend::scalar, the plain per-byte form (the reference); blend::sse2
// and blend::avx2, vector forms (four or eight pixels at a time, the rest of
// the row through the reference; where the compiler cannot target the
// instruction set they are the reference alone); and blend::simd, which calls
// the widest form the processor runs. The blitters call blend::simd.
#pragma once

#include <algorithm>
#include <cstdint>

#include "graphics/ScreenPixels.h"

namespace tsumugi::blend {

// A percent taken within 0-100 and made a weight: p x 256 / 100 truncated
// (100 gives 256).
inline int32_t PercentWeight(int32_t percent) {
  if (percent <= 0) return 0;
  if (percent >= 100) return 256;
  return percent * 256 / 100;
}

// The picture pixel with a colour offset: the positive parts added per channel
// (saturating at 255), then the negative parts subtracted (saturating at 0).
// plus and minus hold the parts as 0x00RRGGBB bytes, each already within 0-255.
struct SColorOffset {
  uint32_t plus = 0;
  uint32_t minus = 0;
};
SColorOffset MakeColorOffset(int32_t red, int32_t green, int32_t blue);

// How a colour-offset row decides each pixel.
enum class EColorAddMode {
  kPlain,   // every pixel, blended by the weight
  kKey,     // the colour key is skipped, the rest as kPlain
  kMasked,  // by the mask scaled by the weight
};
struct SColorAddRow {
  EColorAddMode mode = EColorAddMode::kPlain;
  uint32_t key = 0;
  SColorOffset offset;
  int32_t weight = 256;
};

// The TO weight a mask wipe gives a mask byte m: clamp(m slope + offset, 0, 255),
// with slope within 0-255 and offset within -65280..255, so that every step of
// it fits 16 bits. MakeMaskRamp gives the ramp of the same weights for any
// slope and offset below 2^48 in size (a negative slope counts as 0).
struct SMaskRamp {
  int32_t slope = 0;
  int32_t offset = 0;
};
SMaskRamp MakeMaskRamp(int64_t slope, int64_t offset);

// The luminance transfer's reciprocal table: entry 0 is 32767, entry i is 32767 / i.
using YuvTable = int32_t[256];

#define TSUMUGI_BLEND_ROW_KERNELS                                                                      \
  /* d = s; the rows do not overlap */                                                               \
  void CopyRow(uint32_t* d, const uint32_t* s, int32_t n);                                           \
  /* every pixel the colour */                                                                       \
  void FillRow(uint32_t* d, int32_t n, uint32_t colour);                                             \
  /* copy where the pixel is not the key */                                                          \
  void KeyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key);                              \
  /* palette[index], everywhere or where the index is not the key index */                           \
  void PaletteRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n);              \
  void PaletteKeyRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n,            \
                     uint8_t keyIndex);                                                              \
  /* colour where the shape byte is not the key byte */                                              \
  void ShapeRow(uint32_t* d, const uint8_t* shape, int32_t n, uint8_t keyByte, uint32_t colour);     \
  /* (s a + d (256 - a)) >> 8, everywhere or where the pixel is not the key */                       \
  void TransRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t a);                               \
  void TransKeyRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t a, uint32_t key);              \
  /* the mask scaled by a: m 255 as TransRow, else u = (m a) >> 8 and (s u + d (255 - u)) >> 8 */    \
  void TransMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t a);         \
  /* ((s m) >> 8) + ((d (256 - m)) >> 8), m 255 copies, m 0 skips */                                 \
  void MaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n);                         \
  /* ((s m) >> 8) + ((d (255 - m)) >> 8), m 255 copies, m 0 skips */                                 \
  void Mask255Row(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n);                      \
  /* the same blend by the weight k where skip is not 0 (k 255 copies) */                            \
  void Mask255WeightRow(uint32_t* d, const uint32_t* s, const uint8_t* skip, const uint8_t* k,        \
                        int32_t n);                                                                  \
  /* d = s with the colour offset; d may be s */                                                     \
  void OffsetRow(uint32_t* d, const uint32_t* s, int32_t n, const SColorOffset& offset);             \
  /* min(255, s + d) */                                                                              \
  void AddRow(uint32_t* d, const uint32_t* s, int32_t n);                                            \
  /* saturating add (a > 0) or subtract (a < 0) of min(255, (s |a|) >> 8), through the mask */       \
  /* when m is given: ((t m) >> 8) + ((d (256 - m)) >> 8), m 0 skips; without a mask d = t */       \
  void AddSubRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t a);            \
  void ColorAddRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n,                      \
                   const SColorAddRow& how);                                                         \
  /* grey from the green channel */                                                                  \
  void GreyRow(uint32_t* d, const uint32_t* s, int32_t n);                                           \
  void GreyKeyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key);                          \
  void GreyPaletteRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n);          \
  void GreyPaletteKeyRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n,        \
                         uint8_t keyIndex);                                                          \
  /* luminance Y through the mask: (Y m + d (255 - m)) >> 8 */                                       \
  void GreyMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n);                     \
  /* s ^ bits */                                                                                      \
  void XorRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t bits);                             \
  /* the luminance in red, green and blue, bits 24-31 zero */                                      \
  void LumaRow(uint32_t* d, const uint32_t* s, int32_t n);                                           \
  /* blue, green and red each (c k) >> 8 by its k (0-256), bits 24-31 zero */                        \
  void ScaleChannelsRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t kb, int32_t kg,           \
                        int32_t kr);                                                                 \
  /* the red channel alone */                                                                        \
  void RedKeyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key);                           \
  void RedPaletteKeyRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n,         \
                        uint8_t keyIndex);                                                           \
  void RedMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n);                      \
  /* the picture moved towards its luminance (grey) or its tinted luminance (sepia) by w */         \
  void LayerGreyRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t w);                           \
  void LayerGreyMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t w);     \
  void LayerSepiaRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t w, uint32_t tint);           \
  void LayerSepiaMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t w,     \
                         uint32_t tint);                                                             \
  /* cross-fades of two pictures a and b by the weights wA, wB (0-256) */                            \
  void CrossFadeRow(uint32_t* d, const uint32_t* a, const uint32_t* b, int32_t n, int32_t wA,        \
                    int32_t wB);                                                                     \
  void CrossFadeMaskRow(uint32_t* d, const uint32_t* a, const uint32_t* b, const uint8_t* mA,        \
                        const uint8_t* mB, int32_t n, int32_t wA, int32_t wB);                       \
  void CrossFadePaletteRow(uint32_t* d, const uint8_t* ia, const uint8_t* ib, const uint32_t* palA,  \
                           const uint32_t* palB, int32_t n, int32_t wA, int32_t wB);                 \
  /* out = min(255, (x wx + y wy) >> 8); out may be x */                                             \
  void WeightedSumRow(uint32_t* out, const uint32_t* x, const uint32_t* y, int32_t n, int32_t wx,    \
                      int32_t wy);                                                                   \
  /* each byte from FROM towards TO by the ramp's weight k of the mask's byte: */                   \
  /* (f (256 - k) + t k) >> 8 */                                                                     \
  void MaskWipeRow(uint32_t* out, const uint32_t* from, const uint32_t* to, const uint32_t* mask,    \
                   int32_t n, SMaskRamp ramp);                                                       \
  /* x moved towards the product p = (x y) >> 8 by u (0-256): (x (256 - u) + p u) >> 8 */           \
  void TowardsProductRow(uint32_t* out, const uint32_t* x, const uint32_t* y, int32_t n, int32_t u); \
  /* the picture's luminance over the screen's colour; m may be null */                              \
  void YuvRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, const YuvTable& table);

namespace scalar {
TSUMUGI_BLEND_ROW_KERNELS
}  // namespace scalar
namespace sse2 {
TSUMUGI_BLEND_ROW_KERNELS
}  // namespace sse2
namespace avx2 {
TSUMUGI_BLEND_ROW_KERNELS
}  // namespace avx2
namespace simd {
TSUMUGI_BLEND_ROW_KERNELS
}  // namespace simd

// Whether blend::simd runs the AVX2 forms (built with them and the processor has AVX2).
bool UsesAvx2();
namespace avx2 {
// Whether this build has the AVX2 forms (else they are the reference alone).
bool Built();
}  // namespace avx2

#undef TSUMUGI_BLEND_ROW_KERNELS

// The one-pixel forms the scaled puts use.
uint32_t OffsetPixel(uint32_t s, const SColorOffset& offset);
// ((s m) >> 8) + ((d (255 - m)) >> 8) per byte, m within 1-254.
uint32_t Mask255Pixel(uint32_t s, uint32_t d, uint32_t m);

// A rectangle handed to a blitter: it must lie inside the screen and, for the
// picture read at (srcX, srcY) with the given pitch and height, inside the
// picture. A request that does not is drawn nothing.
inline bool RectFits(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                     int32_t pitch, int32_t height) {
  if (!ScreenPixels.pixels || w <= 0 || h <= 0) return false;
  if (dstX < 0 || dstY < 0 || int64_t{dstX} + w > ScreenPixels.width || int64_t{dstY} + h > ScreenPixels.height)
    return false;
  return srcX >= 0 && srcY >= 0 && int64_t{srcX} + w <= pitch && int64_t{srcY} + h <= height;
}

// Walks the rows of a checked rectangle: run(screen pixel, offset of the first
// picture pixel in a plane of the given pitch, pixel count). A rectangle that
// spans whole rows of both the screen and the picture (a background) lies in
// one piece of memory on both sides, and its rows go to run as one (the kernels
// work pixel by pixel, so the pixels are the same) instead of a call, a tail
// and a mispredicted loop end per row. Rows narrower than 64 pixels stay apart,
// so that a picture that is the screen itself never overlaps within a vector.
template <class Run>
void ForEachRow(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int32_t pitch,
                int32_t height, Run run) {
  if (!RectFits(dstX, dstY, srcX, srcY, w, h, pitch, height)) return;
  const int64_t screenPitch = ScreenPixels.width;
  constexpr int32_t kMaxRun = int32_t{1} << 30;
  const int32_t rows = w == pitch && w == screenPitch && w >= 64 ? std::max(1, std::min(h, kMaxRun / w)) : 1;
  for (int32_t j = 0; j < h; j += rows) {
    const int32_t k = std::min(rows, h - j);
    run(ScreenPixels.pixels + (dstY + j) * screenPitch + dstX, (int64_t{srcY} + j) * pitch + srcX, k * w);
  }
}

}  // namespace tsumugi::blend
