/*
 * Draws two translucent sheets of water that run up to a shoreline and back. Calcu only advances
 * phases held in the object, and Print turns them into wave fronts for each row. Print works in
 * two passes: the first writes four words per row into the manager's scratch buffer, the second
 * blends those spans into the screen. Where one sheet lies the plain opacity is used, and where
 * both lie a stronger one.
 */
#include "effects/collection/CEffectBeach.h"

#include <algorithm>
#include <cmath>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

struct SWave {
  double amplitude;  // pixels
  double rate;       // radians per screen height
  int32_t step;      // 1/8192 of a turn per frame
};
// Components 0-2 shape the first sheet's front, 3-5 the second's.
constexpr SWave kWaves[6] = {
    {30.0, 33.2, 8130}, {21.0, -18.0, 121}, {10.0, 16.7, 71},
    {30.0, 22.6, 105},  {23.0, -17.1, 40},  {10.0, 35.7, 8102},
};

// A screen column from a double, kept far inside int32.
int64_t Column(double v) {
  // Written as a negated test so that NaN, which fails every comparison, also ends here; casting
  // NaN or a huge double to an integer is undefined.
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int64_t>(v);
}

void Blend(uint32_t* p, int64_t length, int64_t a, const int32_t* colour) {
  // Weights are in 1/128 steps. At opacity 50 keep is 64, and a colour of 200 adds 100 * 128 =
  // 12800, so a pixel channel of 100 becomes (6400 + 12800) >> 7 = 150.
  const int64_t keep = (100 - a) * 128 / 100;
  int64_t add[3];
  for (int k = 0; k < 3; ++k) add[k] = (int64_t{colour[k]} * a / 100) * 128;
  for (int64_t i = 0; i < length; ++i) {
    const uint32_t c = p[i];
    uint32_t out = c & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
      const int shift = 16 - 8 * k;
      const int64_t v = (int64_t{(c >> shift) & 0xFF} * keep + add[k]) >> 7;
      out |= static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)) << shift;
    }
    p[i] = out;
  }
}

}  // namespace

CEffectBeach::CEffectBeach(CAllEffect* owner) : CCommonEffect(owner) {
  // Phases start at random within one turn, 0 to 8191 here and 0 to 2047 below. Start leaves them
  // alone, so a restarted effect goes on from where the waves stood.
  for (int32_t& phase : wavePhase) phase = SystemRandom().Next() & 0x1FFF;
  for (int32_t& phase : reachPhase) phase = SystemRandom().Next() & 0x7FF;
}

int CEffectBeach::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t H = ScreenPixels.height;
  const int32_t defaults[15] = {20, 20, 128, 192, 255, 0, H, 30, 43, 300, 250, 100, 100, 700, 100};
  int32_t* p = record.area;
  for (int32_t k = 0; k < 15; ++k) p[k] = Param(count, params, k, defaults[k]);
  p[5] = std::clamp(p[5], 0, std::max(H - 1, 0));
  // The rows are cut at the bottom of the screen: with height 600 and top 400, an absent word 6
  // starts as 600 and ends as 200.
  p[6] = std::min(std::min(p[6], H), H - p[5]);
  p[7] = std::max(p[7], 1);
  p[8] = std::max(p[8], 1);
  p[14] = std::max(p[14], 1);
  StartRecord(record, kNumber, p[0]);
  return 1;
}

int CEffectBeach::End(CLayerRecord&, int32_t) { return 1; }

void CEffectBeach::Calcu(CLayerRecord& record, int32_t) {
  // The mask wraps modulo 8192, so a step of 8130 acts as -62 and 8102 as -90: those two waves run
  // the other way.
  for (int32_t k = 0; k < 6; ++k) wavePhase[k] = (wavePhase[k] + kWaves[k].step) & 0x1FFF;
  // Masking the step first keeps the sum small whatever the word holds. At the default 30 a full
  // cycle of 2048 takes about 68 frames.
  reachPhase[0] = (reachPhase[0] + (record.area[7] & 0x7FF)) & 0x7FF;
  reachPhase[1] = (reachPhase[1] + (record.area[8] & 0x7FF)) & 0x7FF;
}

void CEffectBeach::Print(CLayerRecord& record, int32_t) {
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  uint32_t* screen = ScreenPixels.pixels;
  const int32_t* p = record.area;
  if (!screen || !owner || !owner->scratch || W <= 0 || H <= 0) return;
  // The stored beach is held to the screen again, whatever a loaded record says.
  const int32_t top = std::clamp(p[5], 0, H - 1);
  // Each row needs four scratch words, so a short buffer limits the rows drawn.
  const int32_t rows = std::min({p[6], H - top, owner->scratchSize / 4});
  if (rows <= 0) return;

  double a[6];
  for (int32_t k = 0; k < 6; ++k) a[k] = wavePhase[k] / 8192.0 * 6.2831852;
  // The cosine is shifted to 0..1, so the sheet's reach swings between 0 and word 9: phase 0 gives
  // the full reach, phase 1024 about none.
  const double reach1 = (std::cos(reachPhase[0] / 2048.0 * 6.28318) + 1) * 0.5 * p[9];
  const double reach2 = (std::cos(reachPhase[1] / 2048.0 * 6.28318) + 1) * 0.5 * p[10];
  const double scale = std::max(p[14], 1) / 100.0;
  const int32_t halfW = W / 2;

  // Row spans: length and start of the one-sheet span, then of the two-sheet span.
  int32_t* spans = owner->scratch;
  for (int32_t i = 0; i < rows; ++i) {
    // t grows from scale at the top of the screen towards 1 at the bottom, which draws the
    // shoreline B towards the middle higher up. With scale 0.5, width 800, height 600 and word 13
    // at 700, row 300 has t = 0.75 and B = 300 * 0.75 + 400 = 625.
    const double t = static_cast<double>(top + i) / H * (1 - scale) + scale;
    const double B = (static_cast<double>(p[13]) - halfW) * t + halfW;
    const double u = static_cast<double>(i) / H;
    double s1 = 0, s2 = 0;
    for (int32_t k = 0; k < 3; ++k) s1 += std::cos(kWaves[k].rate * u + a[k]) * kWaves[k].amplitude;
    for (int32_t k = 3; k < 6; ++k) s2 += std::cos(kWaves[k].rate * u + a[k]) * kWaves[k].amplitude;
    s1 *= p[11] / 100.0;
    s2 *= p[12] / 100.0;
    const int64_t C = std::max<int64_t>(0, Column(B - reach1 * t - s1));
    const int64_t D = std::max<int64_t>(0, Column(B - reach2 * t - s2));
    // Both sheets end at the shoreline, so only one covers the strip between the two fronts.
    // Fronts at 400 and 450 with B at 700 give one sheet on 400 to 449 and two on 450 to 699.
    const int64_t from1 = std::min(C, D), to1 = std::max(C, D);
    const int64_t from2 = to1, to2 = std::max<int64_t>(1, std::min<int64_t>(W, Column(B)));
    const auto put = [W](int32_t* out, int64_t from, int64_t to) {
      to = std::min<int64_t>(to, W);
      // A span that starts past the right edge or runs backwards becomes empty, and the second
      // pass skips it.
      if (from >= W || to - from < 0) from = to = 0;
      out[0] = static_cast<int32_t>(to - from);
      out[1] = static_cast<int32_t>(from);
    };
    put(spans + 4 * i, from1, to1);
    put(spans + 4 * i + 2, from2, to2);
  }

  // Opacities far outside 0..100 only saturate the result; held where the
  // arithmetic stays exact.
  constexpr int64_t kLimit = 1000000;
  const int64_t a1 = std::clamp<int64_t>(p[1], -kLimit, kLimit);
  // Blending the same opacity twice in one step: 20 percent gives 40 - 4 = 36.
  const int64_t a2 = std::clamp<int64_t>(2 * a1 - a1 * a1 / 100, -kLimit, kLimit);
  const int32_t colour[3] = {p[2], p[3], p[4]};
  for (int32_t i = 0; i < rows; ++i) {
    uint32_t* row = screen + static_cast<size_t>(top + i) * W;
    const int32_t* s = spans + 4 * i;
    if (s[0] > 0) Blend(row + s[1], s[0], a1, colour);
    if (s[2] > 0) Blend(row + s[3], s[2], a2, colour);
  }
}

}  // namespace tsumugi
