/*
 * Blends each row of a band, in place, with a copy of itself moved sideways. Calcu keeps the
 * record's frame in a repeating range; Print turns that frame into one shift per row in the
 * owner's scratch buffer, then blends the rows. The object itself keeps no state between calls.
 */
#include "effects/collection/CEffectKagerou.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// 160/256 of the pixel plus 96/256 of its partner, per channel.
uint32_t Haze(uint32_t pixel, uint32_t partner) {
  // Both products round down separately, so white mixed with white gives 159 + 95 = 254.
  return layerfx::PerChannel(partner, pixel, [](int32_t s, int32_t d) {
    return std::min(255, (d * 160 >> 8) + (s * 96 >> 8));
  });
}

}  // namespace

int CEffectKagerou::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static constexpr int32_t kWaves[9] = {9, 7, 11, 4, 17, -23, 6, 2, -5};
  const int32_t h = ScreenPixels.height;
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, kDefaultTotal);
  p[1] = std::clamp(Param(count, params, 1, 0), 0, std::max(h - 1, 0));
  // Relies on the first row being limited already: row 500 on a 600 line screen leaves at most 100
  // rows.
  p[2] = std::clamp(Param(count, params, 2, h), 0, std::max(h - p[1], 0));
  p[3] = Param(count, params, 3, 0);
  for (int32_t k = 4; k <= 6; ++k) p[k] = Param(count, params, k, 100);
  for (int32_t k = 7; k <= 15; ++k) p[k] = Param(count, params, k, kWaves[k - 7]);
  p[16] = Param(count, params, 16, 0);
  StartRecord(record, kNumber, p[0]);
  return 1;
}

int CEffectKagerou::End(CLayerRecord&, int32_t) { return 1; }

// Wraps back to the end of the fade-in, not to 0, so the fade is not replayed: with a fade of 30,
// frame 9030 becomes 30.
void CEffectKagerou::Calcu(CLayerRecord& record, int32_t) {
  const int64_t fade = record.area[3];
  if (record.frame >= fade) record.frame = SaturateInt32(fade + (record.frame - fade) % kCycle);
}

void CEffectKagerou::Print(CLayerRecord& record, int32_t) {
  uint32_t* screen = ScreenPixels.pixels;
  const int64_t W = ScreenPixels.width;
  const int32_t H = ScreenPixels.height;
  // The scratch buffer needs one entry per screen row.
  if (!screen || W <= 0 || H <= 0 || !owner || owner->scratchSize < H) return;
  const int32_t* p = record.area;
  const double f = record.frame;
  const double e = (p[3] > 0 && record.frame < p[3]) ? f / p[3] : 1.0;
  const int32_t top = std::clamp(p[1], 0, H - 1);
  // A record from elsewhere may hold any band; it is kept on the screen.
  const int32_t rows = std::min({H, std::max(1, p[2]), H - top});
  int32_t* shift = owner->scratch;
  std::fill(shift, shift + H, 0);
  // Q makes a frequency of 1 span one cosine cycle over the screen height.
  const double Q = 6.28318 / H, A = p[4] / 100.0, S = p[5] / 100.0, T = p[6] / 100.0;
  // The second and third waves subtract time, so their negative default speeds run the same way as
  // the first. The default amplitudes shift a row by at most 9 + 4 + 6 = 19 pixels.
  for (int32_t i = top; i < top + rows; ++i) {
    const double wave = std::cos((i * S * p[8] + f * T * p[9]) * Q) * A * p[7] +
                        std::cos((i * S * p[11] - f * T * p[12]) * Q) * A * p[10] +
                        std::cos((i * S * p[14] - f * T * p[15]) * Q) * A * p[13];
    shift[i] = layerfx::TruncToInt32(wave * e + 0.5);
  }
  for (int32_t i = top; i < top + rows; ++i) {
    const int64_t s = shift[i];
    if (s >= W || -s >= W) continue;
    uint32_t* row = screen + i * W;
    // The direction matters because the row is read and written at once: each pixel's partner must
    // still be unblended when it is read. Pixels whose partner would lie off the row are left as
    // they are.
    if (s >= 0) {
      for (int64_t x = 0; x < W - s; ++x) row[x] = Haze(row[x], row[x + s]);
    } else {
      for (int64_t x = W - 1; x >= -s; --x) row[x] = Haze(row[x], row[x + s]);
    }
  }
}

}  // namespace tsumugi
