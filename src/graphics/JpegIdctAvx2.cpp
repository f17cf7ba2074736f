// The AVX2 kernels of the JPEG decoder: two blocks of the integer transform at
// once (one in each 128-bit half) and the colour conversion of two pixel rows
// that share their chroma. This file alone is compiled with AVX2 switched on;
// the decoder calls it only on processors that have AVX2.
#include "graphics/JpegIdct.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace tsumugi::jpeg {

#if defined(__AVX2__)

int BuiltAvx2Kernels() { return 1; }

namespace {

// Sixteen 16-bit lanes, the same operations as the scalar lane.
struct SAvx2Lane {
  static __m256i Add(__m256i a, __m256i b) { return _mm256_add_epi16(a, b); }
  static __m256i Sub(__m256i a, __m256i b) { return _mm256_sub_epi16(a, b); }
  static __m256i Rot1414(__m256i a) {
    return _mm256_mulhi_epi16(_mm256_slli_epi16(a, 2), _mm256_set1_epi16(kFix1414));
  }
  static __m256i Rot1847(__m256i a) {
    return _mm256_mulhi_epi16(_mm256_slli_epi16(a, 2), _mm256_set1_epi16(kFix1847));
  }
  static __m256i Rot1082(__m256i a) {
    return _mm256_mulhi_epi16(_mm256_slli_epi16(a, 2), _mm256_set1_epi16(kFix1082));
  }
  static __m256i RotM2613(__m256i a) {
    return _mm256_mulhi_epi16(_mm256_slli_epi16(a, 3), _mm256_set1_epi16(kFixM2613));
  }
  static __m256i Lo16(__m256i a, __m256i b) { return _mm256_unpacklo_epi16(a, b); }
  static __m256i Hi16(__m256i a, __m256i b) { return _mm256_unpackhi_epi16(a, b); }
  static __m256i Lo32(__m256i a, __m256i b) { return _mm256_unpacklo_epi32(a, b); }
  static __m256i Hi32(__m256i a, __m256i b) { return _mm256_unpackhi_epi32(a, b); }
  static __m256i Lo64(__m256i a, __m256i b) { return _mm256_unpacklo_epi64(a, b); }
  static __m256i Hi64(__m256i a, __m256i b) { return _mm256_unpackhi_epi64(a, b); }
  static __m256i Lo8(__m256i a, __m256i b) { return _mm256_unpacklo_epi8(a, b); }
  static __m256i Hi8(__m256i a, __m256i b) { return _mm256_unpackhi_epi8(a, b); }
  static __m256i Pack(__m256i a, __m256i b) { return _mm256_packus_epi16(a, b); }
};


inline void StoreTwoRows(__m128i rows, uint8_t* out, int pitch) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), rows);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + pitch), _mm_unpackhi_epi64(rows, rows));
}

// The red, green and blue chroma terms of eight chroma samples, each spread
// over the two pixels it covers: sixteen lanes in pixel order.
inline void ChromaTerms(const uint8_t* cb, const uint8_t* cr, __m256i* red, __m256i* green, __m256i* blue) {
  const __m128i bias = _mm_set1_epi16(128);
  __m128i u = _mm_slli_epi16(
      _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb))), bias), 2);
  __m128i v = _mm_slli_epi16(
      _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr))), bias), 2);
  __m128i r = _mm_mulhi_epi16(v, _mm_set1_epi16(22970));
  __m128i g = _mm_add_epi16(_mm_mulhi_epi16(v, _mm_set1_epi16(-11699)), _mm_mulhi_epi16(u, _mm_set1_epi16(-5637)));
  __m128i b = _mm_mulhi_epi16(u, _mm_set1_epi16(29032));
  *red = _mm256_set_m128i(_mm_unpackhi_epi16(r, r), _mm_unpacklo_epi16(r, r));
  *green = _mm256_set_m128i(_mm_unpackhi_epi16(g, g), _mm_unpacklo_epi16(g, g));
  *blue = _mm256_set_m128i(_mm_unpackhi_epi16(b, b), _mm_unpacklo_epi16(b, b));
}

// Sixteen pixels of one row from its luma and the spread chroma terms.
inline void ColourSixteen(const uint8_t* y, __m256i red, __m256i green, __m256i blue, uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i luma = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y)));
  __m256i r = _mm256_add_epi16(luma, red);
  __m256i g = _mm256_add_epi16(luma, green);
  __m256i b = _mm256_add_epi16(luma, blue);
  // Each half: pixels 0-7 or 8-15 of the row.
  __m256i b8 = _mm256_packus_epi16(b, b);
  __m256i g8 = _mm256_packus_epi16(g, g);
  __m256i r8 = _mm256_packus_epi16(r, r);
  __m256i bg = _mm256_unpacklo_epi8(b8, g8);
  __m256i r0 = _mm256_unpacklo_epi8(r8, zero);
  __m256i low = _mm256_unpacklo_epi16(bg, r0);   // pixels 0-3 | 8-11
  __m256i high = _mm256_unpackhi_epi16(bg, r0);  // pixels 4-7 | 12-15
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute2x128_si256(low, high, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_permute2x128_si256(low, high, 0x31));
}

}  // namespace

void IdctIntPairAvx2(const int16_t* a, uint8_t* outA, int pitchA, const int16_t* b, uint8_t* outB, int pitchB) {
  __m256i v[8];
  for (int k = 0; k < 8; ++k) {
    v[k] = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k * 8))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k * 8)), 1);
  }
  Aan1d<SAvx2Lane>(v);  // columns: lane c of row vector k
  Transpose8x8<SAvx2Lane>(v);
  Aan1d<SAvx2Lane>(v);  // rows: lane r of column vector k
  const __m256i round = _mm256_set1_epi16(16);
  const __m256i bias = _mm256_set1_epi16(128);
  for (int k = 0; k < 8; ++k) v[k] = _mm256_add_epi16(_mm256_srai_epi16(_mm256_add_epi16(v[k], round), 5), bias);
  __m256i rows[4];
  PackToRows<SAvx2Lane>(v, rows);
  for (int r = 0; r < 4; ++r) {
    StoreTwoRows(_mm256_castsi256_si128(rows[r]), outA + 2 * r * pitchA, pitchA);
    StoreTwoRows(_mm256_extracti128_si256(rows[r], 1), outB + 2 * r * pitchB, pitchB);
  }
}

void ColourRowPairsIntAvx2(const SRowPairs& rows) {
  const int32_t vector = rows.count & ~15;
  for (int32_t p = 0; p < rows.pairs; ++p) {
    const auto [y, cb, cr, out] = PairAt(rows, p);
    for (int32_t i = 0; i < vector; i += 16) {
      __m256i red, green, blue;
      ChromaTerms(cb + i / 2, cr + i / 2, &red, &green, &blue);
      ColourSixteen(y + i, red, green, blue, out + i);
      ColourSixteen(y + rows.yPitch + i, red, green, blue, out + rows.outPitch + i);
    }
  }
  ColourRowPairsTailScalar(rows, vector);
}

#else

int BuiltAvx2Kernels() { return 0; }
void IdctIntPairAvx2(const int16_t* a, uint8_t* outA, int pitchA, const int16_t* b, uint8_t* outB, int pitchB) {
  IdctIntScalar(a, outA, pitchA);
  IdctIntScalar(b, outB, pitchB);
}
void ColourRowPairsIntAvx2(const SRowPairs& rows) { ColourRowPairsIntScalar(rows); }

#endif

}  // namespace tsumugi::jpeg
