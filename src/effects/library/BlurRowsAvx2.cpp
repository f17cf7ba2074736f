// The AVX2 forms of the blur row kernels: four column sums (four pixels) to a
// register. This file alone is compiled with AVX2 switched on; the blurs call
// it only on processors that have AVX2. Only intrinsics and plain code here, so
// that no shared inline function (a standard library template) is emitted with
// AVX2 instructions for other files to pick up. The first pixel of a row and
// what is left at its end go through the SSE2 forms.
#include "effects/library/BlurRows.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace tsumugi::blurfx {

#if defined(__AVX2__)

namespace {

inline __m256i Load4(const uint64_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

// The lanes of four pixels, lane 3 cleared.
inline __m256i Lanes4(const uint32_t* p) {
  const __m256i lanes = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  return _mm256_and_si256(lanes, _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll));
}

// The steps of pixels x .. x + 3: the column entering each window minus the
// one leaving it.
inline __m256i Steps(const uint64_t* sums, int64_t x, int64_t span) {
  return _mm256_sub_epi16(Load4(sums + x + span - 1), Load4(sums + x - 1));
}

// The window sums of four pixels from their steps d, given the sum of the
// pixel before them in every quarter of before: a prefix scan of the steps.
// before moves on to the sum of the last of them by the scan's total, so
// that one add is all that waits on the pixels before.
inline __m256i NextSums(__m256i d, __m256i* before) {
  // [0, d0, d1, d2], then [0, 0, p0, p1].
  const __m256i d1 = _mm256_add_epi16(d, _mm256_alignr_epi8(d, _mm256_permute2x128_si256(d, d, 0x08), 8));
  const __m256i d2 = _mm256_add_epi16(d1, _mm256_permute2x128_si256(d1, d1, 0x08));
  const __m256i s = _mm256_add_epi16(d2, *before);
  *before = _mm256_add_epi16(*before, _mm256_permute4x64_epi64(d2, 0xFF));
  return s;
}

// 2 x (((s >> 1) x factor) >> 16) in every lane.
inline __m256i Scaled(__m256i s, __m256i factors) {
  return _mm256_slli_epi16(_mm256_mulhi_epu16(_mm256_srli_epi16(s, 1), factors), 1);
}

// Four sums scaled by their factors (lane 3 of each 0), as four pixels.
inline __m128i Scaled4(__m256i s, __m256i factors) {
  const __m256i v = Scaled(s, factors);
  return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08));
}

// Eight sums, four in a and four in b, scaled by one factor as eight pixels.
inline __m256i Scaled8(__m256i a, __m256i b, __m256i factors) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(Scaled(a, factors), Scaled(b, factors)), 0xD8);
}

inline void Store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

inline void Store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

inline int64_t AtMost256(int64_t c) { return c < 256 ? c : 256; }

// The window sum of pixel x alone, from that of the pixel before in the low
// quarter of before: what is left of a row goes through the SSE2 forms.
inline uint64_t NextSum(const uint64_t* sums, int64_t x, int64_t span, __m256i before) {
  const __m128i in = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + x + span - 1));
  const __m128i out = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + x - 1));
  const __m128i s = _mm_add_epi16(_mm256_castsi256_si128(before), _mm_sub_epi16(in, out));
  return static_cast<uint64_t>(_mm_cvtsi128_si64(s));
}

// Where the AVX2 forms run, SSE2 is there too.
const SRowKernels& Sse2() { return *Sse2Kernels(); }

// The four sums of four pixels in 16-bit lanes: each channel and the mask
// times the mask.
inline __m256i Weighted4(const uint32_t* pixels, const uint8_t* mask) {
  const __m256i lanes = _mm256_or_si256(Lanes4(pixels), _mm256_set1_epi64x(0x0001000000000000ll));
  // Each mask byte spread over the four 16-bit lanes of its pixel.
  const __m256i spread = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1, 2, -1, 2, -1, 2, -1,
                                          2, -1, 3, -1, 3, -1, 3, -1, 3, -1);
  int32_t m4 = 0;
  __builtin_memcpy(&m4, mask, 4);
  return _mm256_mullo_epi16(lanes, _mm256_shuffle_epi8(_mm256_set1_epi32(m4), spread));
}

// Four column sums or eight pixels to a register.
struct V {
  using T = __m256i;
  static constexpr int64_t kSums = 4, kPixels = 8;
  static T Zero() { return _mm256_setzero_si256(); }
  static T CountOne() { return _mm256_set1_epi64x(0x0001000000000000ll); }
  static T Lanes(const uint32_t* p) { return Lanes4(p); }
  static T LoadSums(const uint64_t* p) { return Load4(p); }
  static void StoreSums(uint64_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static T LoadPixels(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void StorePixels(uint32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T Weighted(const uint32_t* p, const uint8_t* m) { return Weighted4(p, m); }
  static T Low32(T w) { return _mm256_cvtepu16_epi32(_mm256_castsi256_si128(w)); }
  static T High32(T w) { return _mm256_cvtepu16_epi32(_mm256_extracti128_si256(w, 1)); }
  static T Load32(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store32(uint32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static T Add32(T a, T b) { return _mm256_add_epi32(a, b); }
  static T Sub32(T a, T b) { return _mm256_sub_epi32(a, b); }
  // kept where it is not kSkipped, screen elsewhere.
  static T KeptOver(T kept, T screen) {
    return _mm256_blendv_epi8(kept, screen, _mm256_cmpeq_epi32(kept, _mm256_set1_epi32(static_cast<int>(kSkipped))));
  }
  static const SRowKernels& Rest() { return Sse2(); }
};

#include "effects/library/BlurRowsVector.inc"

void CountedRow(uint32_t* screen, uint32_t* kept, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum) {
  if (n <= 0) return;
  Sse2().countedRow(screen, kept, sums, 1, span, sum);
  const uint64_t* factors = CountFactorLanes();
  const __m256i zero = _mm256_setzero_si256(), countLanes = _mm256_set1_epi64x(static_cast<int64_t>(0xFFFFull << 48));
  const __m256i skipped = _mm256_set1_epi32(static_cast<int>(kSkipped));
  // The low quarter of each pixel's 64-bit flag.
  const __m256i quarters = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  __m256i before = _mm256_set1_epi64x(static_cast<int64_t>(sum));
  // The count of the window before and its factor.
  int64_t count = static_cast<int64_t>(sum >> 48);
  __m256i factor = _mm256_set1_epi64x(static_cast<int64_t>(factors[AtMost256(count)]));
  // Four pixels whose counts change: a factor for each, windows without pixels left alone.
  auto edge = [&](int64_t at, __m256i d) {
    const __m256i s = NextSums(d, &before);
    const __m256i counts = _mm256_srli_epi64(s, 48);
    const __m256i f = _mm256_setr_epi64x(static_cast<int64_t>(factors[AtMost256(_mm256_extract_epi64(counts, 0))]),
                                         static_cast<int64_t>(factors[AtMost256(_mm256_extract_epi64(counts, 1))]),
                                         static_cast<int64_t>(factors[AtMost256(_mm256_extract_epi64(counts, 2))]),
                                         static_cast<int64_t>(factors[AtMost256(_mm256_extract_epi64(counts, 3))]));
    const __m128i p = Scaled4(s, f);
    const __m128i empty =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_cmpeq_epi64(counts, zero), quarters));
    __m128i* to = reinterpret_cast<__m128i*>(screen + at);
    _mm_storeu_si128(to, _mm_blendv_epi8(p, _mm_loadu_si128(to), empty));
    if (kept) Store4(kept + at, _mm_blendv_epi8(p, _mm256_castsi256_si128(skipped), empty));
    count = _mm256_extract_epi64(counts, 3);
    factor = _mm256_set1_epi64x(static_cast<int64_t>(factors[AtMost256(count)]));
  };
  int64_t x = 1;
  for (; x + 8 <= n; x += 8) {
    const __m256i a = Steps(sums, x, span), b = Steps(sums, x + 4, span);
    if (!_mm256_testz_si256(_mm256_or_si256(a, b), countLanes)) {
      edge(x, a);
      edge(x + 4, b);
      continue;
    }
    // The inside of a row: the eight windows count what the one before did.
    const __m256i sa = NextSums(a, &before), sb = NextSums(b, &before);
    if (count == 0) {
      if (kept) Store8(kept + x, skipped);
      continue;
    }
    const __m256i p = Scaled8(sa, sb, factor);
    Store8(screen + x, p);
    if (kept) Store8(kept + x, p);
  }
  if (x + 4 <= n) {
    edge(x, Steps(sums, x, span));
    x += 4;
  }
  if (x < n) {
    Sse2().countedRow(screen + x, kept ? kept + x : nullptr, sums + x, n - x, span, NextSum(sums, x, span, before));
  }
}

void FixedRow(uint32_t* row, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum, uint32_t f) {
  if (n <= 0) return;
  const __m256i fv = _mm256_set1_epi64x(static_cast<int64_t>((f & 0xFFFF) * 0x0000000100010001ull));
  __m256i before = _mm256_set1_epi64x(static_cast<int64_t>(sum));
  row[0] = static_cast<uint32_t>(_mm_cvtsi128_si32(Scaled4(before, fv)));
  int64_t x = 1;
  for (; x + 8 <= n; x += 8) {
    const __m256i a = NextSums(Steps(sums, x, span), &before);
    const __m256i b = NextSums(Steps(sums, x + 4, span), &before);
    Store8(row + x, Scaled8(a, b, fv));
  }
  if (x + 4 <= n) {
    Store4(row + x, Scaled4(NextSums(Steps(sums, x, span), &before), fv));
    x += 4;
  }
  if (x < n) Sse2().fixedRow(row + x, sums + x, n - x, span, NextSum(sums, x, span, before), f);
}

void ScaledRow(uint32_t* row, const uint64_t* sums, const int32_t* starts, int32_t w, int32_t u, uint64_t sum,
               uint32_t f, uint32_t* scratch) {
  if (w <= 0) return;
  // Every window start once, then each pixel takes its start's: eight pixels
  // spread over eight starts at most from the first.
  const int32_t last = starts[w - 1];
  if (starts[0] == 0 && last == w - 1) {
    FixedRow(row, sums, w, u, sum, f);
    return;
  }
  FixedRow(scratch, sums, int64_t{last} + 1, u, sum, f);
  int32_t i = 0;
  for (; i + 8 <= w; i += 8) {
    const int32_t base = starts[i];
    if (starts[i + 7] - base > 7) break;
    const __m256i at = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(starts + i)),
                                        _mm256_set1_epi32(base));
    const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scratch + base));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_permutevar8x32_epi32(from, at));
  }
  for (; i < w; ++i) row[i] = scratch[starts[i]];
}

// One output row with the AVX2 form of CWeightedQuad: two pixels per register.
// sum holds the first window's sums; in and out point at the column sums that
// enter and leave the window at the second pixel.
void WeightedRow(uint32_t* row, int64_t n, const uint32_t* sum, const uint32_t* in, const uint32_t* out,
                 uint32_t f) {
  const __m256i fLow = _mm256_set1_epi32(static_cast<int>(f)), fHigh = _mm256_set1_epi32(static_cast<int>(f << 16));
  const __m256i k254 = _mm256_set1_epi32(254), low16 = _mm256_set1_epi32(0xFFFF), zero = _mm256_setzero_si256();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum));
  int64_t x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i s[4];
    for (int i = 0; i < 4; ++i) {
      if (x + i > 0) {
        const int64_t c = 4 * (x + i - 1);
        sv = _mm_add_epi32(sv, _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + c)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + c))));
      }
      s[i] = sv;
    }
    __m128i* at = reinterpret_cast<__m128i*>(row + x);
    const __m128i dst = _mm_loadu_si128(at);
    const __m256i pair[2] = {_mm256_inserti128_si256(_mm256_castsi128_si256(s[0]), s[1], 1),
                             _mm256_inserti128_si256(_mm256_castsi128_si256(s[2]), s[3], 1)};
    const __m256i d[2] = {_mm256_cvtepu8_epi32(dst), _mm256_cvtepu8_epi32(_mm_srli_si128(dst, 8))};
    __m256i v[2], empty[2];
    for (int i = 0; i < 2; ++i) {
      const __m256i a = _mm256_add_epi32(_mm256_madd_epi16(pair[i], fHigh), _mm256_mulhi_epu16(pair[i], fLow));
      const __m256i k = _mm256_and_si256(_mm256_sub_epi32(k254, _mm256_shuffle_epi32(a, 0xFF)), low16);
      v[i] = _mm256_srai_epi32(_mm256_add_epi32(a, _mm256_madd_epi16(d[i], k)), 8);
      empty[i] = _mm256_cmpeq_epi32(_mm256_shuffle_epi32(pair[i], 0xFF), zero);
    }
    // Lane 0 holds pixels 0 and 2, lane 1 pixels 1 and 3.
    const __m256i words = _mm256_packs_epi32(v[0], v[1]), flags = _mm256_packs_epi32(empty[0], empty[1]);
    const __m128i out4 = _mm_shuffle_epi32(
        _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i keep = _mm_or_si128(
        _mm_shuffle_epi32(_mm_packs_epi16(_mm256_castsi256_si128(flags), _mm256_extracti128_si256(flags, 1)),
                          _MM_SHUFFLE(3, 1, 2, 0)),
        alpha);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(keep, dst), _mm_andnot_si128(keep, out4)));
  }
  if (x < n) {
    if (x > 0) {
      sv = _mm_add_epi32(sv, _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * (x - 1))),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4 * (x - 1)))));
    }
    alignas(16) uint32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), sv);
    Sse2().weightedRow(row + x, n - x, at, in + 4 * x, out + 4 * x, f);
  }
}

}  // namespace

const SRowKernels* Avx2Kernels() {
  static const SRowKernels* const kernels = [] {
    static const SRowKernels forms{AddLanes, MoveLanes,   CountedRow,   FixedRow,   ScaledRow,
                                   PutKept,  AddWeighted, MoveWeighted, WeightedRow};
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? &forms : nullptr;
  }();
  return kernels;
}

#else

const SRowKernels* Avx2Kernels() { return nullptr; }

#endif

}  // namespace tsumugi::blurfx
