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

// The four sums of two pixels in 16-bit lanes: each channel and the mask
// times the mask (a channel times a mask value fits 16 bits).
inline __m128i Weighted2(const uint32_t* pixels, const uint8_t* mask) {
  const __m128i lanes = _mm_or_si128(Lanes2(pixels), _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0));
  const __m128i pair = _mm_cvtsi32_si128(mask[0] | mask[1] << 16);
  const __m128i twice = _mm_unpacklo_epi16(pair, pair);
  return _mm_mullo_epi16(lanes, _mm_unpacklo_epi32(twice, twice));
}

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
  static T Weighted(const uint32_t* p, const uint8_t* m) { return Weighted2(p, m); }
  static T Low32(T w) { return _mm_unpacklo_epi16(w, _mm_setzero_si128()); }
  static T High32(T w) { return _mm_unpackhi_epi16(w, _mm_setzero_si128()); }
  static T Load32(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store32(uint32_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static T Add32(T a, T b) { return _mm_add_epi32(a, b); }
  static T Sub32(T a, T b) { return _mm_sub_epi32(a, b); }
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

// Four screen pixels at once from the four sums (blue, green, red, mask) of
// each, in 32-bit lanes and all exact: with s = hi x 65536 + lo,
// (s x f) >> 16 = hi x f + ((lo x f) >> 16), which a signed 16-bit multiply-add
// and an unsigned high multiply give without 64-bit products (hi < 256,
// f < 32768). Pixels whose mask sum is 0 keep the screen pixel.
class CWeightedQuad {
 public:
  explicit CWeightedQuad(uint32_t f)
      : fLow_(_mm_set1_epi32(static_cast<int>(f))), fHigh_(_mm_set1_epi32(static_cast<int>(f << 16))) {}

  __m128i Put(const __m128i (&sums)[4], __m128i dst) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i d01 = _mm_unpacklo_epi8(dst, zero), d23 = _mm_unpackhi_epi8(dst, zero);
    const __m128i d[4] = {_mm_unpacklo_epi16(d01, zero), _mm_unpackhi_epi16(d01, zero),
                          _mm_unpacklo_epi16(d23, zero), _mm_unpackhi_epi16(d23, zero)};
    __m128i v[4], empty[4];
    for (int i = 0; i < 4; ++i) {
      const __m128i a = _mm_add_epi32(_mm_madd_epi16(sums[i], fHigh_), _mm_mulhi_epu16(sums[i], fLow_));
      // k = 254 - M lies in -1..254: a signed 16-bit factor of the 0..255 screen channels.
      const __m128i k = _mm_sub_epi32(_mm_set1_epi32(254), _mm_shuffle_epi32(a, 0xFF));
      const __m128i kLow = _mm_and_si128(k, _mm_set1_epi32(0xFFFF));
      v[i] = _mm_srai_epi32(_mm_add_epi32(a, _mm_madd_epi16(d[i], kLow)), 8);
      empty[i] = _mm_cmpeq_epi32(_mm_shuffle_epi32(sums[i], 0xFF), zero);
    }
    const __m128i out = _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), _mm_packs_epi32(v[2], v[3]));
    const __m128i keep = _mm_or_si128(
        _mm_packs_epi16(_mm_packs_epi32(empty[0], empty[1]), _mm_packs_epi32(empty[2], empty[3])),
        _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm_or_si128(_mm_and_si128(keep, dst), _mm_andnot_si128(keep, out));
  }

 private:
  __m128i fLow_, fHigh_;
};

void WeightedRow(uint32_t* row, int64_t n, const uint32_t* sum, const uint32_t* in, const uint32_t* out,
                 uint32_t f) {
  const CWeightedQuad quad(f);
  __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum));
  auto step = [&](int64_t x) {
    const __m128i* entering = reinterpret_cast<const __m128i*>(in + 4 * (x - 1));
    const __m128i* leaving = reinterpret_cast<const __m128i*>(out + 4 * (x - 1));
    sv = _mm_add_epi32(sv, _mm_sub_epi32(_mm_loadu_si128(entering), _mm_loadu_si128(leaving)));
  };
  int64_t x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i sums[4];
    for (int i = 0; i < 4; ++i) {
      if (x + i > 0) step(x + i);
      sums[i] = sv;
    }
    __m128i* at = reinterpret_cast<__m128i*>(row + x);
    _mm_storeu_si128(at, quad.Put(sums, _mm_loadu_si128(at)));
  }
  if (x < n) {
    if (x > 0) step(x);
    alignas(16) uint32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), sv);
    Serial().weightedRow(row + x, n - x, at, in + 4 * x, out + 4 * x, f);
  }
}

}  // namespace

const SRowKernels* Sse2Kernels() {
  static const SRowKernels kernels{AddLanes, MoveLanes,   CountedRow,   FixedRow,   ScaledRow,
                                   PutKept,  AddWeighted, MoveWeighted, WeightedRow};
  return &kernels;
}

#else

const SRowKernels* Sse2Kernels() { return nullptr; }

#endif

}  // namespace tsumugi::blurfx
