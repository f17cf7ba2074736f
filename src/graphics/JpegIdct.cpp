/*
 * Turns blocks of scaled coefficients into 8 x 8 samples, and rows of those samples into pixels.
 * Each transform runs the shared Aan1d pass down the columns and then along the rows, with a lane
 * type supplying the arithmetic. The integer results go on to the integer colour rows as bytes;
 * the floating-point ones go to ColourRowFloatScalar still centred on 0. The SSE2 forms repeat the
 * scalar steps lane by lane, so a change to a shift, constant or rounding here has to be made in
 * every form.
 */
#include "graphics/JpegIdct.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsumugi::jpeg {

// a(4) is 1 just like a(0), so row 4 repeats row 0 and column 4 repeats column 0. Entry 1 is 16384
// x 1.387040 = 22725.
const int32_t kAanScales[64] = {
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520,  //
    22725, 31521, 29692, 26722, 22725, 17855, 12299, 6270,  //
    21407, 29692, 27969, 25172, 21407, 16819, 11585, 5906,  //
    19266, 26722, 25172, 22654, 19266, 15137, 10426, 5315,  //
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520,  //
    12873, 17855, 16819, 15137, 12873, 10114, 6967,  3552,  //
    8867,  12299, 11585, 10426, 8867,  6967,  4799,  2446,  //
    4520,  6270,  5906,  5315,  4520,  3552,  2446,  1247,
};

namespace {

// 16-bit lanes, one value at a time: sums wrap as the lanes do; a rotation is
// the upper half of the 32-bit product of the lane shifted left and the constant.
struct SInt16Lane {
  // Sums are formed in 32 bits and cut back to 16, so 32767 + 1 becomes -32768 exactly as in a
  // vector lane. Saturating here instead would break the match with the SSE2 and AVX2 forms.
  static int16_t Wrap(int32_t v) { return static_cast<int16_t>(v); }
  static int16_t Add(int16_t a, int16_t b) { return Wrap(int32_t{a} + b); }
  static int16_t Sub(int16_t a, int16_t b) { return Wrap(int32_t{a} - b); }
  // For a = 100, shift 2 and kFix1414: 400 x 23170 = 9268000, whose upper half is 141 (100 x 1.414
  // = 141.4). The shift rounds towards minus infinity, so -100 gives -142. The shifted value wraps
  // too, which limits a to -8192..8191 for shift 2.
  static int16_t MulHi(int16_t a, int shift, int16_t c) {
    int16_t shifted = Wrap(int32_t{a} * (1 << shift));
    return Wrap((int32_t{shifted} * c) >> 16);
  }
  static int16_t Rot1414(int16_t a) { return MulHi(a, 2, kFix1414); }
  static int16_t Rot1847(int16_t a) { return MulHi(a, 2, kFix1847); }
  static int16_t Rot1082(int16_t a) { return MulHi(a, 2, kFix1082); }
  // 2.613 x 16384 would not fit a signed 16-bit constant, so the constant is scaled by 8192 and
  // the value is shifted one place further; the exact range of the input halves to -4096..4095.
  static int16_t RotM2613(int16_t a) { return MulHi(a, 3, kFixM2613); }
};

struct SFloatLane {
  static float Add(float a, float b) { return a + b; }
  static float Sub(float a, float b) { return a - b; }
  static float Rot1414(float a) { return a * 1.414213562f; }
  static float Rot1847(float a) { return a * 1.847759065f; }
  static float Rot1082(float a) { return a * 1.082392200f; }
  static float RotM2613(float a) { return a * -2.613125930f; }
};

// The rounding sum wraps before the shift, as the vector lanes do. For v = 100: 116 >> 5 = 3, plus
// 128 gives 131.
inline uint8_t DescaleInt(int16_t v) {
  int32_t s = (SInt16Lane::Add(v, 16) >> 5) + 128;
  return static_cast<uint8_t>(std::clamp(s, 0, 255));
}

// --- colour conversion --------------------------------------------------------

// Upper 16 bits of the signed 32-bit product.
inline int32_t Hi(int32_t x, int32_t k) { return (x * k) >> 16; }

// Each channel is clamped before it is shifted into place; a negative or too large value would
// otherwise spill into its neighbours.
inline uint32_t PackPixel(int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16) |
         (static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8) | static_cast<uint32_t>(std::clamp(b, 0, 255));
}

// The cast drops the fraction, so callers add 0.5 first to round to the nearest value.
inline uint32_t ClampTrunc(float v) { return static_cast<uint32_t>(std::min(std::max(v, 0.0f), 255.0f)); }

}  // namespace

// Columns go first, through ws, and rows second. Both passes truncate and wrap, so swapping them
// could change the low bits and break the match with the vector forms.
void IdctIntScalar(const int16_t* coefficients, uint8_t* out, int pitch) {
  int16_t ws[64];
  int16_t v[8];
  for (int c = 0; c < 8; ++c) {
    for (int k = 0; k < 8; ++k) v[k] = coefficients[k * 8 + c];
    Aan1d<SInt16Lane>(v);
    for (int k = 0; k < 8; ++k) ws[k * 8 + c] = v[k];
  }
  for (int r = 0; r < 8; ++r) {
    std::memcpy(v, ws + r * 8, sizeof v);
    Aan1d<SInt16Lane>(v);
    for (int k = 0; k < 8; ++k) out[r * pitch + k] = DescaleInt(v[k]);
  }
}

// With only a DC value, the column pass copies it down column 0 and the row pass copies it across
// each row; every rotation sees 0. The full transform therefore gives this one value everywhere:
// dc = 320 gives (336 >> 5) + 128 = 138.
uint8_t IdctIntDcOnly(int16_t dc) { return DescaleInt(dc); }

// The scale table is applied here rather than beforehand as in the integer path. The pitch counts
// floats, not bytes, and the samples are neither clamped nor shifted by 128.
void IdctFloatScalar(const float* coefficients, const float* scale, float* out, int pitch) {
  float ws[64];
  float v[8];
  for (int c = 0; c < 8; ++c) {
    for (int k = 0; k < 8; ++k) v[k] = coefficients[k * 8 + c] * scale[k * 8 + c];
    Aan1d<SFloatLane>(v);
    for (int k = 0; k < 8; ++k) ws[k * 8 + c] = v[k];
  }
  for (int r = 0; r < 8; ++r) {
    std::memcpy(v, ws + r * 8, sizeof v);
    Aan1d<SFloatLane>(v);
    std::memcpy(out + r * pitch, v, sizeof v);
  }
}

void ColourRowIntScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int chromaShift, int count,
                        uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    int32_t luma = y[i];
    // The factor 4 and constants scaled by 16384 together make 65536, which Hi removes. For cr =
    // 255, v is 508 and the red term is 508 x 22970 >> 16 = 178, that is 127 x 1.402.
    int32_t u = 4 * (cb[i >> chromaShift] - 128);
    int32_t v = 4 * (cr[i >> chromaShift] - 128);
    out[i] = PackPixel(luma + Hi(v, 22970), luma + Hi(v, -11699) + Hi(u, -5637), luma + Hi(u, 29032));
  }
}

// Both luma rows of a pair read the same chroma row; only the luma and output pointers move on by
// one pitch.
void ColourRowPairsIntScalar(const SRowPairs& rows) {
  for (int32_t p = 0; p < rows.pairs; ++p) {
    const auto [y, cb, cr, out] = PairAt(rows, p);
    ColourRowIntScalar(y, cb, cr, 1, rows.count, out);
    ColourRowIntScalar(y + rows.yPitch, cb, cr, 1, rows.count, out + rows.outPitch);
  }
}

// The part of each pair's rows from pixel 'from' on through the scalar form.
void ColourRowPairsTailScalar(const SRowPairs& rows, int32_t from) {
  // Nothing is left when the row width was a multiple of the vector width.
  if (from >= rows.count) return;
  SRowPairs tail = rows;
  tail.y += from;
  // 'from' has to be even, so that the tail starts on the first of the two pixels a chroma sample
  // covers. The pitches stay as they are because they measure from row to row, not from the row's
  // end.
  tail.cb += from / 2;
  tail.cr += from / 2;
  tail.count -= from;
  tail.out += from;
  ColourRowPairsIntScalar(tail);
}

int HaveAvx2Kernels() {
  // The answer is worked out on the first call and kept. Both conditions count: the build must
  // contain the kernels and the processor must report AVX2.
  static const int have = [] {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    return BuiltAvx2Kernels() && __builtin_cpu_supports("avx2") ? 1 : 0;
#else
    return 0;
#endif
  }();
  return have;
}

void ColourRowFloatScalar(const float* y, const float* cb, const float* cr, int chromaShift, int count,
                          uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    float luma = y[i];
    float blue = cb[i >> chromaShift];
    float red = cr[i >> chromaShift];
    // The samples arrive centred on 0, so luma gets its 128 back here, while chroma is used as it
    // is. The final 0.5 makes the truncation in ClampTrunc round.
    float r = luma + 128.0f + 1.402f * red + 0.5f;
    float g = luma + 128.0f - 0.344f * blue - 0.714f * red + 0.5f;
    float b = luma + 128.0f + 1.772f * blue + 0.5f;
    out[i] = (ClampTrunc(r) << 16) | (ClampTrunc(g) << 8) | ClampTrunc(b);
  }
}

#if defined(__SSE2__)

int HaveSse2Kernels() { return 1; }

namespace {

// Eight 16-bit lanes at once, the same operations as SInt16Lane.
struct SSse2Lane {
  static __m128i Add(__m128i a, __m128i b) { return _mm_add_epi16(a, b); }
  static __m128i Sub(__m128i a, __m128i b) { return _mm_sub_epi16(a, b); }
  // The multiply keeps the upper half of the signed product, which is what MulHi computes for one
  // lane.
  static __m128i Rot1414(__m128i a) { return _mm_mulhi_epi16(_mm_slli_epi16(a, 2), _mm_set1_epi16(kFix1414)); }
  static __m128i Rot1847(__m128i a) { return _mm_mulhi_epi16(_mm_slli_epi16(a, 2), _mm_set1_epi16(kFix1847)); }
  static __m128i Rot1082(__m128i a) { return _mm_mulhi_epi16(_mm_slli_epi16(a, 2), _mm_set1_epi16(kFix1082)); }
  static __m128i RotM2613(__m128i a) { return _mm_mulhi_epi16(_mm_slli_epi16(a, 3), _mm_set1_epi16(kFixM2613)); }
  static __m128i Lo16(__m128i a, __m128i b) { return _mm_unpacklo_epi16(a, b); }
  static __m128i Hi16(__m128i a, __m128i b) { return _mm_unpackhi_epi16(a, b); }
  static __m128i Lo32(__m128i a, __m128i b) { return _mm_unpacklo_epi32(a, b); }
  static __m128i Hi32(__m128i a, __m128i b) { return _mm_unpackhi_epi32(a, b); }
  static __m128i Lo64(__m128i a, __m128i b) { return _mm_unpacklo_epi64(a, b); }
  static __m128i Hi64(__m128i a, __m128i b) { return _mm_unpackhi_epi64(a, b); }
  static __m128i Lo8(__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }
  static __m128i Hi8(__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }
  // Saturates signed words to 0..255, taking the place of the clamp in DescaleInt.
  static __m128i Pack(__m128i a, __m128i b) { return _mm_packus_epi16(a, b); }
};


// The red, green and blue chroma terms of eight (already spread) chroma samples.
struct SChromaTerms {
  // Signed 16-bit lanes, kept apart from luma so that two rows sharing their chroma can use one
  // set.
  __m128i red, green, blue;
};

inline SChromaTerms ChromaTermsSse2(__m128i cb8, __m128i cr8) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bias = _mm_set1_epi16(128);
  // Only the low eight bytes are used. After the bias and the shift the lanes hold -512..508, far
  // from overflowing.
  __m128i u = _mm_slli_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(cb8, zero), bias), 2);
  __m128i v = _mm_slli_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(cr8, zero), bias), 2);
  return {_mm_mulhi_epi16(v, _mm_set1_epi16(22970)),
          _mm_add_epi16(_mm_mulhi_epi16(v, _mm_set1_epi16(-11699)), _mm_mulhi_epi16(u, _mm_set1_epi16(-5637))),
          _mm_mulhi_epi16(u, _mm_set1_epi16(29032))};
}

// Eight pixels from eight luma samples and their chroma terms.
inline void ColourEightSse2(__m128i y8, const SChromaTerms& c, uint32_t* out) {
  const __m128i zero = _mm_setzero_si128();
  __m128i luma = _mm_unpacklo_epi8(y8, zero);
  // Luma plus a chroma term stays roughly within -227..480, so plain adds cannot wrap and the
  // packs below do the clamping.
  __m128i r = _mm_add_epi16(luma, c.red);
  __m128i g = _mm_add_epi16(luma, c.green);
  __m128i b = _mm_add_epi16(luma, c.blue);
  __m128i b8 = _mm_packus_epi16(b, b);
  __m128i g8 = _mm_packus_epi16(g, g);
  __m128i r8 = _mm_packus_epi16(r, r);
  // Blue and green bytes are interleaved, then red with zero; interleaving those words gives B, G,
  // R, 0 in memory, which is 0x00RRGGBB on a little-endian processor.
  __m128i bg = _mm_unpacklo_epi8(b8, g8);
  __m128i r0 = _mm_unpacklo_epi8(r8, zero);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(bg, r0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(bg, r0));
}

// Four chroma samples, each repeated for the two pixels it covers.
inline __m128i SpreadFourSse2(const uint8_t* c) {
  int32_t four;
  // Copies exactly four bytes, so nothing past the group's chroma is read and no alignment is
  // needed.
  std::memcpy(&four, c, 4);
  __m128i v = _mm_cvtsi32_si128(four);
  return _mm_unpacklo_epi8(v, v);
}

}  // namespace

void IdctIntSse2(const int16_t* coefficients, uint8_t* out, int pitch) {
  __m128i v[8];
  for (int k = 0; k < 8; ++k) v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(coefficients + k * 8));
  Aan1d<SSse2Lane>(v);  // columns: lane c of row vector k
  // The second pass needs row r in lane r of every register, hence the transpose between the
  // passes. Its output is again one register per column, which PackToRows turns back into rows.
  Transpose8x8<SSse2Lane>(v);
  Aan1d<SSse2Lane>(v);  // rows: lane r of column vector k
  const __m128i round = _mm_set1_epi16(16);
  const __m128i bias = _mm_set1_epi16(128);
  // After the shift the lanes lie in -1024..1023, so adding 128 cannot wrap; saturation is left to
  // the pack.
  for (int k = 0; k < 8; ++k) v[k] = _mm_add_epi16(_mm_srai_epi16(_mm_add_epi16(v[k], round), 5), bias);
  __m128i rows[4];
  PackToRows<SSse2Lane>(v, rows);
  for (int r = 0; r < 4; ++r) {
    // Each store writes only eight bytes, so samples beside the block in the same plane stay
    // untouched.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * r * pitch), rows[r]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (2 * r + 1) * pitch), _mm_unpackhi_epi64(rows[r], rows[r]));
  }
}

void ColourRowIntSse2(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int chromaShift, int count,
                      uint32_t* out) {
  // Whole groups of eight are written: a count of 12 would store 16 pixels, hence the multiple of
  // 8 required of callers.
  for (int i = 0; i < count; i += 8) {
    __m128i y8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + i));
    __m128i cb8;
    __m128i cr8;
    if (chromaShift) {
      cb8 = SpreadFourSse2(cb + (i >> 1));
      cr8 = SpreadFourSse2(cr + (i >> 1));
    } else {
      cb8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + i));
      cr8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + i));
    }
    ColourEightSse2(y8, ChromaTermsSse2(cb8, cr8), out + i);
  }
}

void ColourRowPairsIntSse2(const SRowPairs& rows) {
  // For a count of 22 the vector loop covers pixels 0-15, and the tail handles 16-21 from chroma
  // sample 8 on.
  const int32_t vector = rows.count & ~7;
  for (int32_t p = 0; p < rows.pairs; ++p) {
    const auto [y, cb, cr, out] = PairAt(rows, p);
    for (int32_t i = 0; i < vector; i += 8) {
      // The chroma terms are computed once and used for both rows of the pair.
      SChromaTerms terms = ChromaTermsSse2(SpreadFourSse2(cb + i / 2), SpreadFourSse2(cr + i / 2));
      ColourEightSse2(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + i)), terms, out + i);
      ColourEightSse2(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + rows.yPitch + i)), terms,
                      out + rows.outPitch + i);
    }
  }
  // Called once after the loop, because the tail function itself walks through all pairs.
  ColourRowPairsTailScalar(rows, vector);
}

#else

int HaveSse2Kernels() { return 0; }
// Without SSE2 the same names forward to the scalar forms, so callers need no conditional code.
void IdctIntSse2(const int16_t* coefficients, uint8_t* out, int pitch) { IdctIntScalar(coefficients, out, pitch); }
void ColourRowIntSse2(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int chromaShift, int count,
                      uint32_t* out) {
  ColourRowIntScalar(y, cb, cr, chromaShift, count, out);
}
void ColourRowPairsIntSse2(const SRowPairs& rows) { ColourRowPairsIntScalar(rows); }

#endif

}  // namespace tsumugi::jpeg
