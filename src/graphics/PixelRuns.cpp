/*
 * Changes runs of pixels in place, one byte channel at a time. The forms in `scalar` define the
 * arithmetic; the unqualified ones hand the run to the blitters' row kernels through InRows, or to
 * the SSE2 loop WidenRun, which leaves the last few pixels to the scalar form. Where an argument
 * could break the narrower vector arithmetic, several of them test it first and pass the whole run
 * to `scalar`. The two Make functions turn signed colour amounts into the operands that the blend
 * and add-subtract kernels take.
 */
#include "graphics/PixelRuns.h"

#include <algorithm>
#include <cstring>

#include "graphics/blitters/BlendRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsumugi {

namespace {

inline uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

template <class T>
inline uint32_t Saturate(T v) {
  // The negative test comes first, so the cast only sees values from 0 to 255.
  return v < 0 ? 0u : v > 255 ? 255u : static_cast<uint32_t>(v);
}

}  // namespace

// The X term stays 0 while the weight still applies to X. With r = 255 and both weights 128,
// weighted[2] is 32640, and a red byte of 100 becomes (32640 + 12800) >> 8 = 177.
SConstantBlend MakeConstantBlend(int32_t r, int32_t g, int32_t b, int64_t colourWeight, int64_t screenWeight) {
  SConstantBlend blend;
  blend.weighted[0] = b * colourWeight;
  blend.weighted[1] = g * colourWeight;
  blend.weighted[2] = r * colourWeight;
  blend.weight = screenWeight;
  return blend;
}

uint32_t BlendConstantPixel(uint32_t p, const SConstantBlend& blend) {
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const int64_t v = (blend.weighted[c] + static_cast<int64_t>(Channel(p, c)) * blend.weight) >> 8;
    out |= Saturate(v) << (8 * c);
  }
  return out;
}

// The amounts are reordered to B, G, R to match the byte positions. At most one of the two bytes
// of a channel is nonzero: r = 300, g = -20, b = 0 gives add 0x00FF0000 and sub 0x00001400.
SAddSubBytes MakeAddSubBytes(int64_t r, int64_t g, int64_t b) {
  const int64_t amounts[3] = {b, g, r};
  SAddSubBytes bytes;
  for (int c = 0; c < 3; ++c) {
    bytes.add |= static_cast<uint32_t>(ClampInt(amounts[c], 0, 255)) << (8 * c);
    bytes.sub |= static_cast<uint32_t>(ClampInt(-amounts[c], 0, 255)) << (8 * c);
  }
  return bytes;
}

// --- reference forms --------------------------------------------------------

namespace scalar {

void AddSubRun(uint32_t* p, size_t n, const SAddSubBytes& bytes) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
      // The cap at 255 comes before the subtraction, and the order shows: 200 with add 100 and sub
      // 50 ends at 205, not 250.
      uint32_t v = std::min(255u, Channel(p[i], c) + Channel(bytes.add, c));
      const uint32_t sub = Channel(bytes.sub, c);
      v = v > sub ? v - sub : 0;
      out |= v << (8 * c);
    }
    p[i] = out;
  }
}

void MultiRun(uint32_t* p, size_t n, const uint32_t k[3]) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t out = 0;
    // There is no saturation, which is why k has to stay in range; 256 leaves a byte as it is.
    for (int c = 0; c < 3; ++c) out |= ((Channel(p[i], c) * k[c]) >> 8) << (8 * c);
    p[i] = out;
  }
}

// A byte of 200 with mul 32768 and a term of 20 becomes 100 + 20 = 120. Even the largest mul,
// 65535, lowers a nonzero byte by one before the term is added.
void FadeRun(uint32_t* p, size_t n, uint32_t mul, const int32_t colourTerm[4]) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
      const int64_t v = static_cast<int64_t>((Channel(p[i], c) * mul) >> 16) + colourTerm[c];
      out |= Saturate(v) << (8 * c);
    }
    p[i] = out;
  }
}

void GreyRun(uint32_t* p, size_t n) {
  // Luma is at most 253, so the multiplication copies it into B, G and R without a carry between
  // bytes.
  for (size_t i = 0; i < n; ++i) p[i] = PixelLuma(p[i]) * 0x010101u;
}

void LayerGreyRun(uint32_t* p, size_t n, uint32_t w) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t y = PixelLuma(p[i]);
    uint32_t out = 0;
    // X moves towards the luma as well, whereas GreyRun clears it. Luma 80, byte 200 and w = 64
    // give (5120 + 38400) >> 8 = 170.
    for (int c = 0; c < 4; ++c) out |= ((y * w + Channel(p[i], c) * (256 - w)) >> 8) << (8 * c);
    p[i] = out;
  }
}

void LayerSepiaRun(uint32_t* p, size_t n, uint32_t w, const int32_t tint[3]) {
  for (size_t i = 0; i < n; ++i) {
    const int64_t y = PixelLuma(p[i]);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
      // X has no tint and so fades towards 0 as w grows. For a colour channel, luma 200 and tint
      // 128 give t = 100; with w = 128 a byte of 40 then becomes 70.
      const int64_t t = c < 3 ? (y * tint[c]) >> 8 : 0;
      const int64_t v = (t * w + static_cast<int64_t>(Channel(p[i], c)) * (256 - w)) >> 8;
      out |= Saturate(v) << (8 * c);
    }
    p[i] = out;
  }
}

void BlendConstantRun(uint32_t* p, size_t n, const SConstantBlend& blend) {
  for (size_t i = 0; i < n; ++i) p[i] = BlendConstantPixel(p[i], blend);
}

}  // namespace scalar

// --- fast forms -------------------------------------------------------------

// The fill, the add-subtract, the negative, the channel multiply, the grey and
// the layer tints are the blitters' row kernels in place (SSE2 or AVX2, as the
// processor has them), a row of at most 2^30 pixels at a time.
namespace {

template <class Row>
inline void InRows(uint32_t* p, size_t n, Row row) {
  // The row kernels take their count as int32_t, so a longer run has to be split; an empty run
  // makes no call.
  constexpr size_t kRow = size_t{1} << 30;
  for (size_t i = 0; i < n; i += kRow) row(p + i, static_cast<int32_t>(std::min(kRow, n - i)));
}

}  // namespace

void FillRun(uint32_t* p, size_t n, uint32_t colour) {
  // Four bytes alike (black, white, greys) go through the C library's fill.
  if (colour == (colour & 0xFF) * 0x01010101u) {
    std::memset(p, static_cast<int>(colour & 0xFF), n * sizeof *p);
    return;
  }
  // The X byte takes part in the test above: 0x00FFFFFF comes here, while 0 and 0xFFFFFFFF go to
  // memset.
  InRows(p, n, [&](uint32_t* q, int32_t m) { blend::simd::FillRow(q, m, colour); });
}

// The add-subtract is the blitters' colour offset in place: per byte the
// amount added with saturation, then the other taken away.
void AddSubRun(uint32_t* p, size_t n, const SAddSubBytes& bytes) {
  blend::SColorOffset offset;
  offset.plus = bytes.add;
  offset.minus = bytes.sub;
  InRows(p, n, [&](uint32_t* q, int32_t m) { blend::simd::OffsetRow(q, q, m, offset); });
}

void XorRun(uint32_t* p, size_t n, uint32_t bits) {
  InRows(p, n, [&](uint32_t* q, int32_t m) { blend::simd::XorRow(q, q, m, bits); });
}

void MultiRun(uint32_t* p, size_t n, const uint32_t k[3]) {
  for (int c = 0; c < 3; ++c) {
    // One factor above 256 sends the whole run to the reference form, so the result does not
    // depend on how the row kernel treats such factors.
    if (k[c] > 256) return scalar::MultiRun(p, n, k);
  }
  InRows(p, n, [&](uint32_t* q, int32_t m) {
    blend::simd::ScaleChannelsRow(q, q, m, static_cast<int32_t>(k[0]), static_cast<int32_t>(k[1]),
                                  static_cast<int32_t>(k[2]));
  });
}

void GreyRun(uint32_t* p, size_t n) {
  InRows(p, n, [](uint32_t* q, int32_t m) { blend::simd::LumaRow(q, q, m); });
}

void LayerGreyRun(uint32_t* p, size_t n, uint32_t w) {
  if (w > 256) return scalar::LayerGreyRun(p, n, w);
  InRows(p, n, [&](uint32_t* q, int32_t m) { blend::simd::LayerGreyRow(q, q, m, static_cast<int32_t>(w)); });
}

void LayerSepiaRun(uint32_t* p, size_t n, uint32_t w, const int32_t tint[3]) {
  for (int c = 0; c < 3; ++c) {
    // The tint is packed into single bytes below, and PackColour does not clamp: a component
    // outside 0-255 would spill into its neighbours.
    if (tint[c] < 0 || tint[c] > 255) return scalar::LayerSepiaRun(p, n, w, tint);
  }
  if (w > 256) return scalar::LayerSepiaRun(p, n, w, tint);
  // The tint is in B, G, R order but PackColour takes r, g, b, hence the reversed indexes: {10,
  // 20, 30} packs to 0x001E140A.
  const uint32_t packed = PackColour(tint[2], tint[1], tint[0]);
  InRows(p, n, [&](uint32_t* q, int32_t m) {
    blend::simd::LayerSepiaRow(q, q, m, static_cast<int32_t>(w), packed);
  });
}

#if defined(__SSE2__)

namespace {

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Four 16-bit lanes B, G, R, X per pixel, repeated for the two pixels of a half.
inline __m128i Lanes(int b, int g, int r, int x) {
  // The casts keep the low 16 bits, so a term above 32767 survives as a bit pattern that unsigned
  // lane arithmetic reads back correctly.
  return _mm_setr_epi16(static_cast<int16_t>(b), static_cast<int16_t>(g), static_cast<int16_t>(r),
                        static_cast<int16_t>(x), static_cast<int16_t>(b), static_cast<int16_t>(g),
                        static_cast<int16_t>(r), static_cast<int16_t>(x));
}

// Runs fn(lowHalf, highHalf) -> (lowHalf, highHalf) on the 16-bit lanes of every
// group of four pixels and packs the results back with unsigned saturation;
// the tail goes through the reference form.
template <class Wide, class Tail>
inline void WidenRun(uint32_t* p, size_t n, Wide wide, Tail tail) {
  const __m128i zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    // Loads and stores are unaligned, so a run may start at any pixel of a row.
    const __m128i v = Load(p + i);
    __m128i lo = _mm_unpacklo_epi8(v, zero);
    __m128i hi = _mm_unpackhi_epi8(v, zero);
    wide(lo, hi);
    // The pack reads its lanes as signed: a result above 32767 would turn into 0 instead of 255,
    // so `wide` must leave its values within the signed 16-bit range.
    Store(p + i, _mm_packus_epi16(lo, hi));
  }
  tail(p + i, n - i);
}

}  // namespace

void FadeRun(uint32_t* p, size_t n, uint32_t mul, const int32_t colourTerm[4]) {
  // A mul above 32767 looks negative after the cast, but the unsigned high multiply below uses its
  // bits as 0-65535.
  const __m128i mv = _mm_set1_epi16(static_cast<int16_t>(mul));
  const __m128i ct = Lanes(colourTerm[0], colourTerm[1], colourTerm[2], colourTerm[3]);
  WidenRun(
      p, n,
      [&](__m128i& lo, __m128i& hi) {
        // The high half of the 16 x 16 bit product is exactly (v * mul) >> 16. Within the declared
        // argument ranges the sum lies between -256 and 510, so it cannot wrap and the pack does
        // the saturation. Nothing here tests those ranges; the caller has to keep them.
        lo = _mm_add_epi16(_mm_mulhi_epu16(lo, mv), ct);
        hi = _mm_add_epi16(_mm_mulhi_epu16(hi, mv), ct);
      },
      [&](uint32_t* q, size_t m) { scalar::FadeRun(q, m, mul, colourTerm); });
}

void BlendConstantRun(uint32_t* p, size_t n, const SConstantBlend& blend) {
  // The 16-bit lanes hold the sum exactly when no channel can leave 0-65535.
  const int64_t* weighted = blend.weighted;
  const int64_t weight = blend.weight;
  bool fits = weight >= 0 && weight <= 256;
  // With a weight of 0 or more the sum is largest at v = 255, so testing that one value covers the
  // channel. Weight 256 already takes 65280 and leaves room for a term of at most 255. The && also
  // skips the product once the weight itself is out of range.
  for (int c = 0; c < 4; ++c) fits = fits && weighted[c] >= 0 && weighted[c] + 255 * weight <= 65535;
  if (!fits) return scalar::BlendConstantRun(p, n, blend);
  const __m128i kc = Lanes(static_cast<int>(weighted[0]), static_cast<int>(weighted[1]),
                           static_cast<int>(weighted[2]), static_cast<int>(weighted[3]));
  const __m128i kv = _mm_set1_epi16(static_cast<int16_t>(weight));
  WidenRun(
      p, n,
      [&](__m128i& lo, __m128i& hi) {
        // The low half of the product is the whole product here, as `fits` bounds it. The shift
        // must be the logical one, since a sum above 32767 would count as negative in an
        // arithmetic shift.
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, kv), kc), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, kv), kc), 8);
      },
      [&](uint32_t* q, size_t m) { scalar::BlendConstantRun(q, m, blend); });
}

#else  // no SSE2: the reference forms serve

void FadeRun(uint32_t* p, size_t n, uint32_t mul, const int32_t colourTerm[4]) {
  scalar::FadeRun(p, n, mul, colourTerm);
}
// No range test is needed, as the reference form sums in 64 bits.
void BlendConstantRun(uint32_t* p, size_t n, const SConstantBlend& blend) {
  scalar::BlendConstantRun(p, n, blend);
}

#endif

}  // namespace tsumugi
