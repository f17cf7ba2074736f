// The SSE2 forms of the blur row kernels: two column sums (two pixels) to a
// register. A row's window sums are a running sum of what enters minus what
// leaves; two of them at once are a prefix of two such steps added to the
// sum before them, which wraps lane by lane exactly as the serial adds.
#include "effects/library/BlurRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsumugi::blurfx {

#if defined(__SSE2__)

namespace {

inline __m128i Load2(const uint64_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// The lanes of two pixels, lane 3 cleared.
inline __m128i Lanes2(const uint32_t* p) {
  const __m128i lanes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
  return _mm_and_si128(lanes, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1));
}

// The window sums of pixels x and x + 1 given the sum of pixel x - 1 in both halves of before.
// before moves on to the sum of pixel x + 1.
inline __m128i NextSums(const uint64_t* sums, int64_t x, int64_t span, __m128i* before) {
  const __m128i d = _mm_sub_epi16(Load2(sums + x + span - 1), Load2(sums + x - 1));
  const __m128i p = _mm_add_epi16(d, _mm_slli_si128(d, 8));
  const __m128i s = _mm_add_epi16(p, *before);
  *before = _mm_add_epi16(*before, _mm_shuffle_epi32(p, 0xEE));
  return s;
}

// The window sum of pixel x alone, in the low half.
inline uint64_t NextSum(const uint64_t* sums, int64_t x, int64_t span, __m128i before) {
  const __m128i in = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + x + span - 1));
  const __m128i out = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + x - 1));
  return static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_add_epi16(before, _mm_sub_epi16(in, out))));
}

// Two sums scaled by their factors (lane 3 of each 0), as two pixels in the low half.
inline __m128i Scaled2(__m128i s, __m128i factors) {
  const __m128i v = _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(s, 1), factors), 1);
  return _mm_packus_epi16(v, v);
}

inline void Store2(uint32_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }

inline uint64_t Low(__m128i v) { return static_cast<uint64_t>(_mm_cvtsi128_si64(v)); }

// The serial form, for what is left of a row.
const SRowKernels& Serial() { return ReferenceKernels(); }

// Two column sums or four pixels to a register.
struct V {
  using T = __m128i;
  static constexpr int64_t kSums = 2, kPixels = 4;
  static T Zero() { return _mm_setzero_si128(); }
  static T CountOne() { return _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0); }
  static T Lanes(const uint32_t* p) { return Lanes2(p); }
  static T LoadSums(const uint64_t* p) { return Load2(p); }
  static void StoreSums(uint64_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static T LoadPixels(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void StorePixels(uint32_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static T Add16(T a, T b) { return _mm_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm_sub_epi16(a, b); }
  static T Or(T a, T b) { return _mm_or_si128(a, b); }
  // kept where it is not kSkipped, screen elsewhere.
  static T KeptOver(T kept, T screen) {
    const T skip = _mm_cmpeq_epi32(kept, _mm_set1_epi32(static_cast<int>(kSkipped)));
    return _mm_or_si128(_mm_and_si128(skip, screen), _mm_andnot_si128(skip, kept));
  }
  static const SRowKernels& Rest() { return Serial(); }
};

#include "effects/library/BlurRowsVector.inc"

void CountedRow(uint32_t* screen, uint32_t* kept, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum) {
  if (n <= 0) return;
  Serial().countedRow(screen, kept, sums, 1, span, sum);
  const uint64_t* factors = CountFactorLanes();
  __m128i before = _mm_set1_epi64x(static_cast<int64_t>(sum));
  int64_t x = 1;
  for (; x + 2 <= n; x += 2) {
    const __m128i s = NextSums(sums, x, span, &before);
    const int32_t c0 = _mm_extract_epi16(s, 3), c1 = _mm_extract_epi16(s, 7);
    if (c0 == 0 || c1 == 0) {
      // A window without pixels: the pair one by one.
      Serial().countedRow(screen + x, kept ? kept + x : nullptr, sums + x, 2, span, Low(s));
      continue;
    }
    const __m128i f = _mm_set_epi64x(static_cast<int64_t>(factors[c1 < 256 ? c1 : 256]),
                                     static_cast<int64_t>(factors[c0 < 256 ? c0 : 256]));
    const __m128i p = Scaled2(s, f);
    Store2(screen + x, p);
    if (kept) Store2(kept + x, p);
  }
  if (x < n) {
    Serial().countedRow(screen + x, kept ? kept + x : nullptr, sums + x, n - x, span, NextSum(sums, x, span, before));
  }
}

void FixedRow(uint32_t* row, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum, uint32_t f) {
  if (n <= 0) return;
  const __m128i fv = _mm_set1_epi64x(static_cast<int64_t>((f & 0xFFFF) * 0x0000000100010001ull));
  __m128i before = _mm_set1_epi64x(static_cast<int64_t>(sum));
  row[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(Scaled2(before, fv)));
  int64_t x = 1;
  for (; x + 2 <= n; x += 2) {
    const __m128i s = NextSums(sums, x, span, &before);
    Store2(row + x, Scaled2(s, fv));
  }
  if (x < n) Serial().fixedRow(row + x, sums + x, n - x, span, NextSum(sums, x, span, before), f);
}

void ScaledRow(uint32_t* row, const uint64_t* sums, const int32_t* starts, int32_t w, int32_t u, uint64_t sum,
               uint32_t f, uint32_t* scratch) {
  if (w <= 0) return;
  // Every window start once, then each pixel takes its start's.
  const int32_t last = starts[w - 1];
  if (starts[0] == 0 && last == w - 1) {
    FixedRow(row, sums, w, u, sum, f);
    return;
  }
  FixedRow(scratch, sums, int64_t{last} + 1, u, sum, f);
  for (int32_t i = 0; i < w; ++i) row[i] = scratch[starts[i]];
}

}  // namespace

const SRowKernels* Sse2Kernels() {
  static const SRowKernels kernels{AddLanes, MoveLanes, CountedRow, FixedRow, ScaledRow, PutKept};
  return &kernels;
}

#else

const SRowKernels* Sse2Kernels() { return nullptr; }

#endif

}  // namespace tsumugi::blurfx
