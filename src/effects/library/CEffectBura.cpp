#include "effects/library/CEffectBura.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/CAllEffect.h"
#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi {

using namespace screenfx;

namespace {

// Per channel (s x ws + p x wp) >> 8 with ws + wp <= 256; p's fourth byte stays.
inline uint32_t Blend(uint32_t s, uint32_t p, uint32_t ws, uint32_t wp) {
  auto ch = [&](int shift) { return ((((s >> shift) & 0xFF) * ws + ((p >> shift) & 0xFF) * wp) >> 8) & 0xFF; };
  return (p & 0xFF000000u) | ch(16) << 16 | ch(8) << 8 | ch(0);
}

// n pixels of a row from column x stepping by dx, each blended with its sample
// in the sample row.
void BlendRun(uint32_t* out, const uint32_t* in, const int32_t* sampleX, int32_t x, int32_t n, int32_t dx,
              uint32_t ws, uint32_t wp) {
  int32_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i vs = _mm_set1_epi16(static_cast<int16_t>(ws)), vp = _mm_set1_epi16(static_cast<int16_t>(wp));
  for (; k + 2 <= n; k += 2, x += 2 * dx) {
    const uint32_t s0 = in[sampleX[x]], s1 = in[sampleX[x + dx]];
    const uint32_t p0 = out[x], p1 = out[x + dx];
    const __m128i s = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(s1), static_cast<int>(s0)), zero);
    const __m128i p = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(p1), static_cast<int>(p0)), zero);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, vs), _mm_mullo_epi16(p, vp)), 8);
    const __m128i packed = _mm_packus_epi16(sum, sum);
    out[x] = (static_cast<uint32_t>(_mm_cvtsi128_si32(packed)) & 0x00FFFFFFu) | (p0 & 0xFF000000u);
    out[x + dx] = (static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4))) & 0x00FFFFFFu) |
                  (p1 & 0xFF000000u);
  }
#endif
  for (; k < n; ++k, x += dx) out[x] = Blend(in[sampleX[x]], out[x], ws, wp);
}

}  // namespace

int CEffectBura::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t W = ScreenW(), H = ScreenH();
  const int32_t maxX = std::max(W - 2, 1), maxY = std::max(H - 2, 1);
  const SDefault defaults[13] = {{20}, {W / 2}, {H / 2}, {105}, Same(3), {20},    Same(5),
                                 {0},  {0},     {0},     {0},   Same(1), Same(2)};
  int32_t* w = record.area;
  ApplyDefaults(w, count, params, defaults, 13);
  w[1] = std::clamp(w[1], 1, maxX);
  w[2] = std::clamp(w[2], 1, maxY);
  // The start centre keeps to the screen as the end centre does, so the
  // corner-to-centre passes always have their centre on the screen.
  w[11] = std::clamp(count > 11 ? w[11] : w[1], 1, maxX);
  w[12] = std::clamp(count > 12 ? w[12] : w[2], 1, maxY);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

void CEffectBura::Print(CLayerRecord& record, int32_t) {
  const int32_t W = ScreenW(), H = ScreenH();
  if (W <= 0 || H <= 0 || !owner->scratch || owner->scratchSize < W + H) return;
  const int32_t* w = record.area;
  const int64_t e = std::min(record.frame, record.total), d = std::max(record.total, 1);
  centreX = Clamp32(w[11] + (int64_t{w[1]} - w[11]) * e / d, 0, W - 1);
  centreY = Clamp32(w[12] + (int64_t{w[2]} - w[12]) * e / d, 0, H - 1);
  const int32_t zoom = GetCurveValue(record.frame, record.total, Times100(w[4]), Times100(w[3]), w[8], w[7]);
  const double z = std::max(zoom / 100.0, 100.0);
  const int64_t b = GetCurveValue(record.frame, record.total, w[6], w[5], w[10], w[9]);
  const uint32_t ws = static_cast<uint32_t>(std::clamp<int64_t>(b * 256 / 100, 0, 256));
  const uint32_t wp = static_cast<uint32_t>(std::clamp<int64_t>((25600 - b * 256) / 100, 0, 256));
  // The sample of a column depends on the column alone, of a row on the row alone.
  int32_t* sampleX = owner->scratch;
  int32_t* sampleY = owner->scratch + W;
  auto sample = [z](int64_t p, int64_t c, int64_t limit) {
    const int64_t fixed = (c << 16) + static_cast<int64_t>(static_cast<double>(p - c) * 65536.0 * 100.0 / z);
    return static_cast<int32_t>(std::clamp<int64_t>(fixed >> 16, 0, limit - 1));
  };
  for (int32_t x = 0; x < W; ++x) sampleX[x] = sample(x, centreX, W);
  for (int32_t y = 0; y < H; ++y) sampleY[y] = sample(y, centreY, H);
  uint32_t* screen = ScreenRow(0);
  const int32_t cx = centreX, cy = centreY;
  // Each quadrant from its screen corner toward the centre: a sample lies
  // between its pixel and the centre, so it is read before it is overwritten.
  // Pixels go in pairs along a row, both samples read before either is written.
  for (int32_t y = 0; y < H; ++y) {
    const int32_t row = y < cy ? y : H - 1 - (y - cy);
    uint32_t* out = screen + int64_t{row} * W;
    const uint32_t* in = screen + int64_t{sampleY[row]} * W;
    BlendRun(out, in, sampleX, 0, cx, 1, ws, wp);
    BlendRun(out, in, sampleX, W - 1, W - 1 - cx, -1, ws, wp);
  }
}

}  // namespace tsumugi
