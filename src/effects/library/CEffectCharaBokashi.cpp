#include "effects/library/CEffectCharaBokashi.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/library/BlurArea.h"
#include "effects/library/BlurSupport.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace blurfx;

namespace {

// Adds (or takes away) blue x mask, green x mask, red x mask and mask of n
// pixels to n columns of four 32-bit sums.
void AddWeightedFrom(int64_t c, uint32_t* sums, const uint32_t* pixels, const uint8_t* mask, int64_t n, bool add) {
#if defined(__SSE2__)
  // A channel times a mask value fits 16 bits; the fourth lane carries the mask itself.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i one = _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0);
  for (; c + 2 <= n; c += 2) {
    __m128i lanes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + c)), zero);
    lanes = _mm_or_si128(_mm_and_si128(lanes, keep), one);
    const __m128i pair = _mm_cvtsi32_si128(mask[c] | mask[c + 1] << 16);
    const __m128i twice = _mm_unpacklo_epi16(pair, pair);
    const __m128i m = _mm_unpacklo_epi32(twice, twice);
    const __m128i weighted = _mm_mullo_epi16(lanes, m);
    __m128i* at = reinterpret_cast<__m128i*>(sums + 4 * c);
    const __m128i lo = _mm_unpacklo_epi16(weighted, zero), hi = _mm_unpackhi_epi16(weighted, zero);
    const __m128i s0 = _mm_loadu_si128(at), s1 = _mm_loadu_si128(at + 1);
    _mm_storeu_si128(at, add ? _mm_add_epi32(s0, lo) : _mm_sub_epi32(s0, lo));
    _mm_storeu_si128(at + 1, add ? _mm_add_epi32(s1, hi) : _mm_sub_epi32(s1, hi));
  }
#endif
  for (; c < n; ++c) {
    const uint32_t s = pixels[c], m = mask[c];
    uint32_t* e = sums + 4 * c;
    const uint32_t v[4] = {(s & 0xFF) * m, ((s >> 8) & 0xFF) * m, ((s >> 16) & 0xFF) * m, m};
    for (int k = 0; k < 4; ++k) e[k] = add ? e[k] + v[k] : e[k] - v[k];
  }
}

#if defined(__x86_64__)
bool UsesAvx2() {
  static const bool use = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return use;
}

// AddWeighted four columns at a time.
__attribute__((target("avx2"))) void AddWeightedAvx2(uint32_t* sums, const uint32_t* pixels, const uint8_t* mask,
                                                     int64_t n, bool add) {
  const __m256i keep = _mm256_set1_epi64x(0x0000FFFFFFFFFFFFll);
  const __m256i one = _mm256_set1_epi64x(0x0001000000000000ll);
  // Each mask byte spread over the four 16-bit lanes of its pixel.
  const __m256i spread = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1, 2, -1, 2, -1, 2, -1,
                                          2, -1, 3, -1, 3, -1, 3, -1, 3, -1);
  int64_t c = 0;
  for (; c + 4 <= n; c += 4) {
    const __m256i lanes = _mm256_or_si256(
        _mm256_and_si256(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + c))), keep),
        one);
    int32_t m4 = 0;
    __builtin_memcpy(&m4, mask + c, 4);
    const __m256i m = _mm256_shuffle_epi8(_mm256_set1_epi32(m4), spread);
    const __m256i weighted = _mm256_mullo_epi16(lanes, m);
    __m256i* at = reinterpret_cast<__m256i*>(sums + 4 * c);
    const __m256i lo = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(weighted));
    const __m256i hi = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(weighted, 1));
    const __m256i s0 = _mm256_loadu_si256(at), s1 = _mm256_loadu_si256(at + 1);
    _mm256_storeu_si256(at, add ? _mm256_add_epi32(s0, lo) : _mm256_sub_epi32(s0, lo));
    _mm256_storeu_si256(at + 1, add ? _mm256_add_epi32(s1, hi) : _mm256_sub_epi32(s1, hi));
  }
  AddWeightedFrom(c, sums, pixels, mask, n, add);
}
#endif

void AddWeighted(uint32_t* sums, const uint32_t* pixels, const uint8_t* mask, int64_t n, bool add) {
#if defined(__x86_64__)
  if (UsesAvx2()) {
    AddWeightedAvx2(sums, pixels, mask, n, add);
    return;
  }
#endif
  AddWeightedFrom(0, sums, pixels, mask, n, add);
}

// The blurred character over the screen pixel dst: with A = sum x f / 65536 per
// channel and M = mask sum x f / 65536, the screen becomes (A + (254 - M) dst) >> 8.
inline uint32_t WeightedPixel(const uint32_t* sum, uint64_t f, uint32_t dst) {
  const int64_t m = static_cast<int64_t>((uint64_t{sum[3]} * f) >> 16);
  const int64_t k = 254 - m;
  auto channel = [&](uint32_t s, int shift) {
    const int64_t av = static_cast<int64_t>((uint64_t{s} * f) >> 16);
    const int64_t dc = (dst >> shift) & 0xFF;
    return static_cast<uint32_t>(std::clamp<int64_t>((av + k * dc) >> 8, 0, 255));
  };
  return (dst & 0xFF000000u) | channel(sum[2], 16) << 16 | channel(sum[1], 8) << 8 | channel(sum[0], 0);
}

#if defined(__SSE2__)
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
#endif

#if defined(__x86_64__)
// One output row with the AVX2 form of CWeightedQuad: two pixels per register.
// sum holds the first window's sums; in and out point at the column sums that
// enter and leave the window at the second pixel.
__attribute__((target("avx2"))) void WeightedRowAvx2(uint32_t* row, int32_t n, const uint32_t* sum, const uint32_t* in,
                                                     const uint32_t* out, uint32_t f) {
  const __m256i fLow = _mm256_set1_epi32(static_cast<int>(f)), fHigh = _mm256_set1_epi32(static_cast<int>(f << 16));
  const __m256i k254 = _mm256_set1_epi32(254), low16 = _mm256_set1_epi32(0xFFFF), zero = _mm256_setzero_si256();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum));
  int32_t x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i s[4];
    for (int i = 0; i < 4; ++i) {
      if (x + i > 0) {
        const int64_t c = 4 * int64_t{x + i - 1};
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
  alignas(16) uint32_t one[4];
  for (; x < n; ++x) {
    if (x > 0) {
      const int64_t c = 4 * int64_t{x - 1};
      sv = _mm_add_epi32(sv, _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + c)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + c))));
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(one), sv);
    if (one[3] != 0) row[x] = WeightedPixel(one, f, row[x]);
  }
}
#endif

}  // namespace

int CEffectCharaBokashi::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  StartBlur(record, count, params, 9);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectCharaBokashi::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

int CEffectCharaBokashi::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  // A curve with a random factor is not asked: that would draw a random number.
  if (!p || p->indexed || CurveIsRandom(record.area[5])) return 0;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  return drawn_.Same(layer, layerfx::ShownKey(*p, record, {u, v, record.area[8]}), layerfx::WholeRead(*p)) ? 1 : 0;
}

void CEffectCharaBokashi::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!p) return;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  if (p->indexed || CurveIsRandom(record.area[5])) {
    drawn_.Forget(layer);
  } else {
    drawn_.Drawn(layer, layerfx::ShownKey(*p, record, {u, v, record.area[8]}), layerfx::WholeRead(*p));
  }
  const SLayerRect& d = record.currentDest;
  if (u == 1 && v == 1) {
    p->Put(d.x, d.y, 0, 0, d.w, d.h, 1);
    return;
  }
  SBlurArea a;
  if (p->indexed || !p->hasMask || !p->mask || !BlurAreaOf(*p, record, u, v, &a)) return;
  const bool extend = record.area[8] != 0;
  // Per column: the sums of blue x mask, green x mask, red x mask and mask.
  const int64_t c0 = int64_t{a.left} - a.beforeX, c1 = int64_t{a.right} + a.afterX;
  const int64_t n = c1 - c0;
  if (static_cast<int64_t>(sums_.size()) < 4 * n) sums_.resize(4 * n);
  uint32_t* col = sums_.data();
  std::fill(col, col + 4 * n, 0u);
  const int64_t colFrom = std::max(c0, a.rectLeft), colTo = std::min(c1, a.rectRight);
  auto addRow = [&](int64_t y, bool add) {
    if (y < a.rectTop) return;
    if (y >= a.rectBottom) {
      if (!extend) return;
      y = a.rectBottom - 1;
    }
    const int64_t at = (y - a.originY) * p->width - a.originX;
    AddWeighted(col + 4 * (colFrom - c0), p->Pixels32() + at + colFrom, p->mask + at + colFrom, colTo - colFrom,
                add);
  };
  for (int64_t y = int64_t{a.top} - a.beforeY; y <= int64_t{a.top} + a.afterY; ++y) addRow(y, true);
  const uint64_t f = static_cast<uint64_t>(std::min(65536 / (u * v), 32767));
  const int64_t span = int64_t{a.beforeX} + a.afterX + 1;
  for (int32_t y = a.top; y < a.bottom; ++y) {
    if (y > a.top) {
      addRow(int64_t{y} - a.beforeY - 1, false);
      addRow(int64_t{y} + a.afterY, true);
    }
    uint32_t* row = screenfx::ScreenRow(y);
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int64_t c = 0; c < span; ++c)
      for (int k = 0; k < 4; ++k) sum[k] += col[4 * c + k];
#if defined(__x86_64__)
    if (UsesAvx2()) {
      WeightedRowAvx2(row + a.left, a.right - a.left, sum, col + 4 * (int64_t{a.left} + 1 + a.afterX - c0),
                      col + 4 * (int64_t{a.left} - a.beforeX - c0), static_cast<uint32_t>(f));
      continue;
    }
#endif
#if defined(__SSE2__)
    const CWeightedQuad quad(static_cast<uint32_t>(f));
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum));
    auto step = [&](int32_t x) {
      const __m128i* in = reinterpret_cast<const __m128i*>(col + 4 * (x + a.afterX - c0));
      const __m128i* out = reinterpret_cast<const __m128i*>(col + 4 * (x - 1 - a.beforeX - c0));
      sv = _mm_add_epi32(sv, _mm_sub_epi32(_mm_loadu_si128(in), _mm_loadu_si128(out)));
    };
    int32_t x = a.left;
    for (; x + 4 <= a.right; x += 4) {
      __m128i sums[4];
      for (int i = 0; i < 4; ++i) {
        if (x + i > a.left) step(x + i);
        sums[i] = sv;
      }
      __m128i* at = reinterpret_cast<__m128i*>(row + x);
      _mm_storeu_si128(at, quad.Put(sums, _mm_loadu_si128(at)));
    }
    for (; x < a.right; ++x) {
      if (x > a.left) step(x);
      alignas(16) uint32_t one[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(one), sv);
      if (one[3] == 0) continue;
      row[x] = WeightedPixel(one, f, row[x]);
    }
#else
    for (int32_t x = a.left; x < a.right; ++x) {
      if (x > a.left) {
        const uint32_t* in = col + 4 * (x + a.afterX - c0);
        const uint32_t* out = col + 4 * (x - 1 - a.beforeX - c0);
        for (int k = 0; k < 4; ++k) sum[k] += in[k] - out[k];
      }
      if (sum[3] == 0) continue;
      row[x] = WeightedPixel(sum, f, row[x]);
    }
#endif
  }
}

}  // namespace tsumugi
