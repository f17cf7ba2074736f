#include "effects/library/BlurSupport.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/CCommonEffect.h"
#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi::blurfx {

using screenfx::ParamAt;

void StartBlur(CLayerRecord& record, int32_t count, const int32_t* params, int32_t words) {
  int32_t* w = record.area;
  w[0] = ParamAt(count, params, 0, 20);
  w[1] = std::clamp(ParamAt(count, params, 1, 8), 1, 256);
  w[2] = std::clamp(ParamAt(count, params, 2, 8), 1, 256);
  if (w[1] * w[2] > 256) w[2] = 256 / w[1];
  w[3] = std::clamp(ParamAt(count, params, 3, 100), 0, 100);
  w[4] = std::clamp(ParamAt(count, params, 4, w[3]), 0, 100);
  w[5] = ParamAt(count, params, 5, 0);
  w[6] = std::max(ParamAt(count, params, 6, 0), 0);
  w[7] = ParamAt(count, params, 7, 0);
  if (words > 8) w[8] = ParamAt(count, params, 8, 0);
  record.active = 1;
  record.frame = 0;
  record.total = w[0];
}

void KernelSize(const CLayerRecord& record, int32_t* u, int32_t* v) {
  const int32_t* w = record.area;
  const int64_t s = GetCurveValue(record.frame, record.total, w[4], w[3], w[6], w[5]);
  int64_t a = s * w[1] / 100, b = s * w[2] / 100;
  if (w[7]) {
    if (a >= 2 && a % 2 == 0) --a;
    if (b >= 2 && b % 2 == 0) --b;
  }
  a = std::clamp<int64_t>(a, 1, 256);
  b = std::clamp<int64_t>(b, 1, 256);
  if (a * b > 256) b = 256 / a;
  *u = static_cast<int32_t>(a);
  *v = static_cast<int32_t>(b);
}

void AddLanes(uint64_t* sums, const uint32_t* pixels, int64_t n, int sign, bool counted) {
  int64_t c = 0;
#if defined(__SSE2__)
  // Two pixels at a time: their bytes widened to 16-bit lanes are the packed sums' layout.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i one = counted ? _mm_set_epi16(1, 0, 0, 0, 1, 0, 0, 0) : zero;
  for (; c + 2 <= n; c += 2) {
    __m128i lanes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + c)), zero);
    lanes = _mm_or_si128(_mm_and_si128(lanes, keep), one);
    __m128i* at = reinterpret_cast<__m128i*>(sums + c);
    const __m128i s = _mm_loadu_si128(at);
    _mm_storeu_si128(at, sign > 0 ? _mm_add_epi16(s, lanes) : _mm_sub_epi16(s, lanes));
  }
#endif
  const uint64_t extra = counted ? uint64_t{1} << 48 : 0;
  for (; c < n; ++c) {
    const uint64_t lanes = Lanes(pixels[c]) | extra;
    if (sign > 0) sums[c] += lanes;
    else sums[c] -= lanes;
  }
}

uint32_t ScaledPixel(uint64_t sum, uint32_t f) {
#if defined(__SSE2__)
  const __m128i s = _mm_srli_epi16(_mm_cvtsi64_si128(static_cast<int64_t>(sum)), 1);
  const __m128i v = _mm_slli_epi16(_mm_mulhi_epu16(s, _mm_set1_epi16(static_cast<int16_t>(f))), 1);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) & 0x00FFFFFFu;
#else
  auto ch = [&](int shift) {
    const uint64_t lane = (sum >> shift) & 0xFFFF;
    return static_cast<uint32_t>(std::min<uint64_t>(2 * (((lane >> 1) * f) >> 16), 255));
  };
  return ch(32) << 16 | ch(16) << 8 | ch(0);
#endif
}

void ScaledRow(uint32_t* row, const uint64_t* sums, const int32_t* starts, int32_t w, int32_t u, uint64_t sum,
               uint32_t f) {
  int32_t left = 0;
#if defined(__SSE2__)
  __m128i s = _mm_cvtsi64_si128(static_cast<int64_t>(sum));
  const __m128i fv = _mm_set1_epi16(static_cast<int16_t>(f));
  for (int32_t i = 0; i < w; ++i) {
    while (left < starts[i]) {
      s = _mm_add_epi16(s, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + left + u)));
      s = _mm_sub_epi16(s, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + left)));
      ++left;
    }
    const __m128i v = _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(s, 1), fv), 1);
    row[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) & 0x00FFFFFFu;
  }
#else
  for (int32_t i = 0; i < w; ++i) {
    while (left < starts[i]) {
      sum += sums[left + u] - sums[left];
      ++left;
    }
    row[i] = ScaledPixel(sum, f);
  }
#endif
}

}  // namespace tsumugi::blurfx
