// The reference form of every row kernel: one byte at a time, exactly as each
// blend is defined. The fast forms must give the same pixels.
#include <algorithm>
#include <cstdlib>

#include "graphics/blitters/BlendRows.h"

namespace tsumugi::blend {
namespace {

// Byte 0 is bits 0-7, so c = 0 is blue, 1 green, 2 red and 3 the top byte: Byte(0x00102030, 0) is
// 0x30.
inline uint32_t Byte(uint32_t p, int c) { return (p >> (8 * c)) & 0xFFu; }

// A pixel built byte by byte from f(byte index).
template <class F>
inline uint32_t PerByte(F f) {
  uint32_t r = 0;
  // The 0xFF cuts off anything above a byte, so an f that overflows would wrap, not saturate;
  // blends that can pass 255 clamp inside f.
  for (int c = 0; c < 4; ++c) r |= (static_cast<uint32_t>(f(c)) & 0xFFu) << (8 * c);
  return r;
}

// Luminance from blue, green and red, at most 253.
inline uint32_t Luma(uint32_t p) { return ((29 * Byte(p, 0) + 150 * Byte(p, 1)) >> 8) + ((76 * Byte(p, 2)) >> 8); }

// The green byte is at most 255, so the product puts it in bytes 0 to 2 without carries and leaves
// bits 24-31 zero.
inline uint32_t GreyOfGreen(uint32_t p) { return Byte(p, 1) * 0x010101u; }

// (x wx + y wy) >> 8 per byte.
inline uint32_t Mix(uint32_t x, uint32_t y, uint32_t wx, uint32_t wy) {
  // Nothing is clamped, so wx + wy must not exceed 256. The shift comes after the sum: 200 and 100
  // with weights 128 and 128 give 38400 >> 8 = 150.
  return PerByte([&](int c) { return (Byte(x, c) * wx + Byte(y, c) * wy) >> 8; });
}

}  // namespace

// Each signed channel lands in plus or in minus, never in both: red -40 gives minus 0x00280000 and
// a plus red of 0. Bits 24-31 stay zero in both, so OffsetPixel leaves the top byte alone.
SColorOffset MakeColorOffset(int32_t red, int32_t green, int32_t blue) {
  auto part = [](int64_t v) { return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)); };
  SColorOffset o;
  o.plus = part(red) << 16 | part(green) << 8 | part(blue);
  // Widening before the negation matters for the lowest int32, whose negative does not fit in 32
  // bits.
  o.minus = part(-int64_t{red}) << 16 | part(-int64_t{green}) << 8 | part(-int64_t{blue});
  return o;
}

// Reduces clamp(m * slope + offset, 0, 255), for m from 0 to 255, to a slope of 0 to 255 and a
// small offset, so that MaskWipeRow can work it out in 32 bits. A negative slope counts as 0.
SMaskRamp MakeMaskRamp(int64_t slope, int64_t offset) {
  slope = std::max<int64_t>(slope, 0);
  if (slope <= 255) {
    if (offset >= 255) return {0, 255};
    // The slope is not negative, so m = 255 has the largest weight; if that is not above 0, none
    // is. Past this test the offset lies between -65024 and 254 and fits an int32.
    if (offset + 255 * slope <= 0) return {0, 0};
    return {static_cast<int32_t>(slope), static_cast<int32_t>(offset)};
  }
  // Steeper than 255: each step of m moves the weight by more than 255, so at
  // most one byte m0 has a weight between 0 and 255, those below it 0 and
  // those above it 255; slope 255 through the same weight at m0 gives the
  // same ramp.
  for (int64_t m = 0; m < 256; ++m) {
    // The first positive weight is m0. Slope 300 with offset -1000 gives -100 at m = 3 and 200 at
    // m = 4, so the result is {255, 200 - 1020} = {255, -820}: again 200 at 4, below 0 at 3 and
    // above 255 at 5.
    const int64_t v = m * slope + offset;
    if (v > 0) return {255, static_cast<int32_t>(std::min<int64_t>(v, 255) - 255 * m)};
  }
  return {0, 0};
}

uint32_t OffsetPixel(uint32_t s, const SColorOffset& o) {
  return PerByte([&](int c) {
    // Adding saturates before the subtraction. The order has no effect on offsets from
    // MakeColorOffset, where one of the two is zero in each channel.
    uint32_t v = std::min(255u, Byte(s, c) + Byte(o.plus, c));
    uint32_t sub = Byte(o.minus, c);
    return v > sub ? v - sub : 0u;
  });
}

uint32_t Mask255Pixel(uint32_t s, uint32_t d, uint32_t m) {
  // Each product is truncated by itself and the weights total 255, so equal inputs come out
  // darker: 255 over 255 with m = 128 gives 127 + 126 = 253. Callers handle m = 0 and m = 255
  // themselves to keep those exact.
  return PerByte([&](int c) { return ((Byte(s, c) * m) >> 8) + ((Byte(d, c) * (255 - m)) >> 8); });
}

namespace scalar {

void CopyRow(uint32_t* d, const uint32_t* s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = s[i];
}

void FillRow(uint32_t* d, int32_t n, uint32_t colour) {
  for (int32_t i = 0; i < n; ++i) d[i] = colour;
}

// All 32 bits are compared, so a pixel that differs from the key only in bits 24-31 is still
// drawn.
void KeyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key) {
  for (int32_t i = 0; i < n; ++i)
    if (s[i] != key) d[i] = s[i];
}

void PaletteRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = palette[idx[i]];
}

// The key is an index, not a colour: another index with the same palette colour is drawn.
void PaletteKeyRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n, uint8_t keyIndex) {
  for (int32_t i = 0; i < n; ++i)
    if (idx[i] != keyIndex) d[i] = palette[idx[i]];
}

void ShapeRow(uint32_t* d, const uint8_t* shape, int32_t n, uint8_t keyByte, uint32_t colour) {
  for (int32_t i = 0; i < n; ++i)
    if (shape[i] != keyByte) d[i] = colour;
}

// The weight a runs from 0 to 256: 0 leaves d as it is and 256 gives s exactly.
void TransRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t a) {
  for (int32_t i = 0; i < n; ++i) d[i] = Mix(s[i], d[i], a, 256 - a);
}

void TransKeyRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t a, uint32_t key) {
  for (int32_t i = 0; i < n; ++i)
    if (s[i] != key) d[i] = Mix(s[i], d[i], a, 256 - a);
}

void TransMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t a) {
  for (int32_t i = 0; i < n; ++i) {
    if (m[i] == 0) continue;
    if (m[i] == 255) {
      d[i] = Mix(s[i], d[i], a, 256 - a);
    } else {
      // Partial masks use weights that total 255, full ones 256. With m = 1 and a = 100, u is 0
      // and d still changes: 200 becomes (200 * 255) >> 8 = 199.
      uint32_t u = (uint32_t{m[i]} * a) >> 8;
      d[i] = Mix(s[i], d[i], u, 255 - u);
    }
  }
}

void MaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    uint32_t k = m[i];
    if (k == 0) continue;
    // The copy is not just a shortcut: the formula below would turn a source byte of 255 into 254.
    if (k == 255) {
      d[i] = s[i];
      continue;
    }
    d[i] = PerByte([&](int c) { return ((Byte(s[i], c) * k) >> 8) + ((Byte(d[i], c) * (256 - k)) >> 8); });
  }
}

void Mask255Row(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (m[i] == 0) continue;
    d[i] = m[i] == 255 ? s[i] : Mask255Pixel(s[i], d[i], m[i]);
  }
}

// The skip byte only decides whether a pixel is touched; the weight comes from k. A pixel with k =
// 0 and a non-zero skip byte is still blended, so d = 200 becomes 199.
void Mask255WeightRow(uint32_t* d, const uint32_t* s, const uint8_t* skip, const uint8_t* k, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    if (skip[i] == 0) continue;
    d[i] = k[i] == 255 ? s[i] : Mask255Pixel(s[i], d[i], k[i]);
  }
}

void OffsetRow(uint32_t* d, const uint32_t* s, int32_t n, const SColorOffset& offset) {
  for (int32_t i = 0; i < n; ++i) d[i] = OffsetPixel(s[i], offset);
}

void AddRow(uint32_t* d, const uint32_t* s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = PerByte([&](int c) { return std::min(255u, Byte(s[i], c) + Byte(d[i], c)); });
}

void AddSubRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t a) {
  // Beyond 255 x 256 every non-zero channel gives 255 already.
  const uint32_t b = static_cast<uint32_t>(std::min<int64_t>(std::llabs(a), 65280));
  for (int32_t i = 0; i < n; ++i) {
    uint32_t k = m ? m[i] : 255;
    if (k == 0) continue;
    uint32_t t = PerByte([&](int c) {
      // With a = -128, s = 200 and d = 50, v is 100 and the subtraction stops at 0; with a = 128
      // the result is 150.
      uint32_t v = std::min(255u, (Byte(s[i], c) * b) >> 8);
      uint32_t x = Byte(d[i], c);
      return a > 0 ? std::min(255u, x + v) : (x > v ? x - v : 0u);
    });
    if (!m) {
      d[i] = t;
      continue;
    }
    // A mask byte of 255 goes through this formula too, so t = 255 gives 254, while a null mask
    // stores t unchanged.
    d[i] = PerByte([&](int c) { return ((Byte(t, c) * k) >> 8) + ((Byte(d[i], c) * (256 - k)) >> 8); });
  }
}

void ColorAddRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, const SColorAddRow& how) {
  const uint32_t a = static_cast<uint32_t>(how.weight);
  for (int32_t i = 0; i < n; ++i) {
    // The key is tested on the source before the offset is added, because the offset changes the
    // pixel.
    if (how.mode == EColorAddMode::kKey && s[i] == how.key) continue;
    uint32_t e = OffsetPixel(s[i], how.offset);
    if (how.mode == EColorAddMode::kMasked) {
      uint32_t k = m[i];
      if (k == 0) continue;
      // The row weight scales the mask: k = 128 with a = 128 becomes 64. Masked weights total 255
      // and unmasked ones 256; m is read only in masked mode.
      if (a != 256) k = (k * a) >> 8;
      d[i] = k == 255 ? e : Mix(e, d[i], k, 255 - k);
    } else {
      d[i] = a == 256 ? e : Mix(e, d[i], a, 256 - a);
    }
  }
}

void GreyRow(uint32_t* d, const uint32_t* s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = GreyOfGreen(s[i]);
}

void GreyKeyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key) {
  for (int32_t i = 0; i < n; ++i)
    if (s[i] != key) d[i] = GreyOfGreen(s[i]);
}

void GreyPaletteRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = GreyOfGreen(palette[idx[i]]);
}

void GreyPaletteKeyRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n, uint8_t keyIndex) {
  for (int32_t i = 0; i < n; ++i)
    if (idx[i] != keyIndex) d[i] = GreyOfGreen(palette[idx[i]]);
}

void GreyMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    uint32_t k = m[i];
    if (k == 0) continue;
    uint32_t y = Luma(s[i]);
    // Bits 24-31 take the luminance as well, unlike in GreyRow and LumaRow, which clear them.
    d[i] = k == 255 ? y * 0x01010101u : PerByte([&](int c) { return (y * k + Byte(d[i], c) * (255 - k)) >> 8; });
  }
}

void XorRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t bits) {
  for (int32_t i = 0; i < n; ++i) d[i] = s[i] ^ bits;
}

void LumaRow(uint32_t* d, const uint32_t* s, int32_t n) {
  for (int32_t i = 0; i < n; ++i) d[i] = Luma(s[i]) * 0x010101u;
}

void ScaleChannelsRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t kb, int32_t kg, int32_t kr) {
  // The fourth factor clears bits 24-31. Factors are in 256ths and the products are not clamped,
  // so 0 to 256 keeps each result within its byte.
  const uint32_t k[4] = {static_cast<uint32_t>(kb), static_cast<uint32_t>(kg), static_cast<uint32_t>(kr), 0};
  for (int32_t i = 0; i < n; ++i) d[i] = PerByte([&](int c) { return (Byte(s[i], c) * k[c]) >> 8; });
}

void RedKeyRow(uint32_t* d, const uint32_t* s, int32_t n, uint32_t key) {
  for (int32_t i = 0; i < n; ++i)
    if (s[i] != key) d[i] = s[i] & 0x00FF0000u;
}

void RedPaletteKeyRow(uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n, uint8_t keyIndex) {
  for (int32_t i = 0; i < n; ++i)
    if (idx[i] != keyIndex) d[i] = palette[idx[i]] & 0x00FF0000u;
}

void RedMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    uint32_t k = m[i];
    if (k == 0) continue;
    uint32_t r = s[i] & 0x00FF0000u;
    // r is zero outside red, so a partial mask fades the blue, green and top bytes of d towards 0.
    d[i] = k == 255 ? r : Mix(r, d[i], k, 255 - k);
  }
}

void LayerGreyRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t w) {
  for (int32_t i = 0; i < n; ++i) d[i] = Mix(Luma(s[i]) * 0x01010101u, s[i], w, 256 - w);
}

// The toned picture S >> 8 through the mask: ((S >> 8) (m + 1) + d (255 - m)) >> 8.
inline uint32_t TonedThroughMask(uint32_t toned, uint32_t d, uint32_t k) {
  // The formula below gives the same for 255, with weights 256 and 0. For k = 0 it would not
  // return d, so callers skip such pixels first.
  if (k == 255) return toned;
  return PerByte([&](int c) { return std::min(255u, (Byte(toned, c) * (k + 1) + Byte(d, c) * (255 - k)) >> 8); });
}

void LayerGreyMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t w) {
  for (int32_t i = 0; i < n; ++i) {
    if (m[i] == 0) continue;
    d[i] = TonedThroughMask(Mix(Luma(s[i]) * 0x01010101u, s[i], w, 256 - w), d[i], m[i]);
  }
}

// ((Y t) >> 8) per channel, 0 in bits 24-31.
inline uint32_t Tinted(uint32_t p, uint32_t tint) {
  uint32_t y = Luma(p);
  return PerByte([&](int c) { return c == 3 ? 0u : (y * Byte(tint, c)) >> 8; });
}

void LayerSepiaRow(uint32_t* d, const uint32_t* s, int32_t n, int32_t w, uint32_t tint) {
  // Tinted leaves the top byte 0, so the mix scales the source's top byte by (256 - w) / 256.
  for (int32_t i = 0; i < n; ++i) d[i] = Mix(Tinted(s[i], tint), s[i], w, 256 - w);
}

void LayerSepiaMaskRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t w, uint32_t tint) {
  for (int32_t i = 0; i < n; ++i) {
    if (m[i] == 0) continue;
    d[i] = TonedThroughMask(Mix(Tinted(s[i], tint), s[i], w, 256 - w), d[i], m[i]);
  }
}

void CrossFadeRow(uint32_t* d, const uint32_t* a, const uint32_t* b, int32_t n, int32_t wA, int32_t wB) {
  for (int32_t i = 0; i < n; ++i) {
    d[i] = PerByte([&](int c) {
      // The weights are independent and may total more than 256, hence the clamp: 200 and 100,
      // both at 256, give 300 and then 255.
      return std::min<uint32_t>(255, ((Byte(a[i], c) * wA) >> 8) + ((Byte(b[i], c) * wB) >> 8));
    });
  }
}

void CrossFadeMaskRow(uint32_t* d, const uint32_t* a, const uint32_t* b, const uint8_t* mA, const uint8_t* mB,
                      int32_t n, int32_t wA, int32_t wB) {
  // Weights in units where 16384 stands for 1; the screen takes what is left,
  // which may be negative. T(x, F) = (4 x F) >> 16, an arithmetic shift.
  auto factor = [](int32_t w, int32_t m) { return m == 255 ? 64 * w : (w * m) >> 2; };
  auto term = [](uint32_t x, int32_t f) { return (4 * static_cast<int32_t>(x) * f) >> 16; };
  for (int32_t i = 0; i < n; ++i) {
    if (mA[i] == 0 && mB[i] == 0) continue;
    int32_t fa = factor(wA, mA[i]);
    int32_t fb = factor(wB, mB[i]);
    // With both masks 255 and both weights 256, fd is 16384 - 32768 = -16384. Bytes 200, 100 and
    // 50 then give 200 + 100 - 50 = 250; the clamp catches sums outside 0 to 255.
    int32_t fd = 16384 - fa - fb;
    d[i] = PerByte([&](int c) {
      return std::clamp(term(Byte(a[i], c), fa) + term(Byte(b[i], c), fb) + term(Byte(d[i], c), fd), 0, 255);
    });
  }
}

void CrossFadePaletteRow(uint32_t* d, const uint8_t* ia, const uint8_t* ib, const uint32_t* palA,
                         const uint32_t* palB, int32_t n, int32_t wA, int32_t wB) {
  for (int32_t i = 0; i < n; ++i) {
    uint32_t pa = palA[ia[i]];
    uint32_t pb = palB[ib[i]];
    CrossFadeRow(d + i, &pa, &pb, 1, wA, wB);
  }
}

void WeightedSumRow(uint32_t* out, const uint32_t* x, const uint32_t* y, int32_t n, int32_t wx, int32_t wy) {
  for (int32_t i = 0; i < n; ++i) {
    // Unlike CrossFadeRow, this shifts the sum once: 255 and 255 at 128 each give 255 here and 127
    // + 127 = 254 there.
    out[i] = PerByte([&](int c) { return std::min<uint32_t>(255, (Byte(x[i], c) * wx + Byte(y[i], c) * wy) >> 8); });
  }
}

void MaskWipeRow(uint32_t* out, const uint32_t* from, const uint32_t* to, const uint32_t* mask, int32_t n,
                 SMaskRamp ramp) {
  for (int32_t i = 0; i < n; ++i) {
    out[i] = PerByte([&](int c) {
      const int32_t m = static_cast<int32_t>(Byte(mask[i], c));
      // Each mask byte sets the weight of its own channel. k stops at 255, so going from 0 to 255
      // ends at 254.
      const uint32_t k = static_cast<uint32_t>(std::clamp(m * ramp.slope + ramp.offset, 0, 255));
      return (Byte(from[i], c) * (256 - k) + Byte(to[i], c) * k) >> 8;
    });
  }
}

void TowardsProductRow(uint32_t* out, const uint32_t* x, const uint32_t* y, int32_t n, int32_t u) {
  const uint32_t k = static_cast<uint32_t>(u);
  for (int32_t i = 0; i < n; ++i) {
    out[i] = PerByte([&](int c) {
      const uint32_t a = Byte(x[i], c);
      // u goes from 0, which gives x, to 256, which gives (x y) >> 8. For 200 and 128 the product
      // is 100, and u = 128 gives 150.
      return (a * (256 - k) + ((Byte(y[i], c) * a) >> 8) * k) >> 8;
    });
  }
}

void YuvRow(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, const YuvTable& table) {
  auto luma = [](uint32_t p) {
    // The three weights total 65536, so white gives exactly 255, a valid index for a 256-entry
    // table.
    return std::min(255u, (7472 * Byte(p, 0) + 38468 * Byte(p, 1) + 19596 * Byte(p, 2)) >> 16);
  };
  for (int32_t i = 0; i < n; ++i) {
    uint32_t k = m ? m[i] : 255;
    if (k == 0) continue;
    uint32_t scale = (luma(s[i]) * static_cast<uint32_t>(table[luma(d[i])])) >> 8;
    d[i] = PerByte([&](int c) {
      uint32_t x = Byte(d[i], c);
      // A scale of 128 leaves x unchanged. v may pass 255 here and is clamped only after the mask
      // is applied.
      uint32_t v = (scale * x) >> 7;
      if (k == 255) return std::min(255u, v);
      // Shifting by 7 and then by 1 keeps one more bit in each product: v = 300, x = 100 and k =
      // 128 give (300 + 99) >> 1 = 199.
      return std::min(255u, (((v * k) >> 7) + ((x * (255 - k)) >> 7)) >> 1);
    });
  }
}

}  // namespace scalar
}  // namespace tsumugi::blend
