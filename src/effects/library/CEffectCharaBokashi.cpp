#include "effects/library/CEffectCharaBokashi.h"

#include <algorithm>

#if defined(__SSE2__)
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
void AddWeighted(uint32_t* sums, const uint32_t* pixels, const uint8_t* mask, int64_t n, bool add) {
  int64_t c = 0;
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
// The same with the four sums (blue, green, red, mask) in one register.
inline uint32_t WeightedPixel(__m128i sums, uint32_t f, uint32_t dst) {
  const __m128i fv = _mm_set1_epi32(static_cast<int>(f));
  const __m128i even = _mm_srli_epi64(_mm_mul_epu32(sums, fv), 16);                      // blue, red
  const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(sums, 32), fv), 16);  // green, mask
  const __m128i a = _mm_or_si128(even, _mm_slli_epi64(odd, 32));                           // blue, green, red, mask
  const int32_t k = 254 - _mm_cvtsi128_si32(_mm_shuffle_epi32(a, 3));
  const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), _mm_setzero_si128());
  const __m128i kv = _mm_set1_epi16(static_cast<int16_t>(k));
  const __m128i product = _mm_unpacklo_epi16(_mm_mullo_epi16(d, kv), _mm_mulhi_epi16(d, kv));
  const __m128i v = _mm_srai_epi32(_mm_add_epi32(a, product), 8);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
  return (static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFFu) | (dst & 0xFF000000u);
}
#endif

}  // namespace

int CEffectCharaBokashi::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StartBlur(record, count, params, 9);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectCharaBokashi::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaBokashi::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!p) return;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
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
#if defined(__SSE2__)
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sum));
    for (int32_t x = a.left; x < a.right; ++x) {
      if (x > a.left) {
        const __m128i* in = reinterpret_cast<const __m128i*>(col + 4 * (x + a.afterX - c0));
        const __m128i* out = reinterpret_cast<const __m128i*>(col + 4 * (x - 1 - a.beforeX - c0));
        sv = _mm_add_epi32(sv, _mm_sub_epi32(_mm_loadu_si128(in), _mm_loadu_si128(out)));
      }
      if (_mm_cvtsi128_si32(_mm_shuffle_epi32(sv, 3)) == 0) continue;
      row[x] = WeightedPixel(sv, static_cast<uint32_t>(f), row[x]);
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
