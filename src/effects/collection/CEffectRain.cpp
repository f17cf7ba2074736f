/*
 * Simulates falling streaks with a fixed array of drops. Start and Restore both go through Adopt,
 * which copies the record's words into the members and fills the array; Calcu then moves the drops
 * and Print draws them without changing them. Calcu and Print ignore the record they are given and
 * use the members alone, so Adopt has to run first for anything to appear.
 */
#include "effects/collection/CEffectRain.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "graphics/ScreenPixels.h"
#include "graphics/fills/CLine.h"

namespace tsumugi {

namespace {

// Script values beyond these only put every drop far off the screen; keeping
// the drops' own slant, speed and length inside them keeps every step of the
// 1/256-pixel arithmetic inside 64 bits.
constexpr int64_t kWideLimit = int64_t{1} << 24;

int64_t Wide(int64_t v) { return std::clamp(v, -kWideLimit, kWideLimit); }

int64_t Random() { return SystemRandom().Next(); }

}  // namespace

void CEffectRain::Spawn(SDrop& d) const {
  const int64_t W = std::max(ScreenPixels.width, 1), H = std::max(ScreenPixels.height, 1);
  const int64_t s = std::max(1, speed_), len = std::max(1, length_);
  const int64_t e = Wide(Random() % 16 + slant_ - 8);
  // The sideways travel over a full screen height widens the start range on both sides, so slanted
  // rain still reaches both lower corners. With H = 600 and e = 30 the drift is 70 pixels.
  const int64_t drift = H * e / 256;
  const int64_t f = drift < 0 ? -drift : drift;
  d.x = (Random() % (W + 2 * f) - f) * 256;
  d.y = -(Random() % s) * 256;
  d.speed = Wide(s + Random() % std::max<int64_t>(1, s / 2));
  d.length = Wide(std::max<int64_t>(1, len / 2) + Random() % len);
  d.slope = e * 256;
}

void CEffectRain::Adopt(CLayerRecord& record) {
  int32_t* p = record.area;
  // The upper bound is the size of drops_, which the loops over count_ rely on.
  p[2] = std::clamp(p[2], 0, kMaxDrops);
  p[3] = std::max(p[3], 1);
  p[4] = std::max(p[4], 1);
  slant_ = p[1];
  count_ = p[2];
  speed_ = p[3];
  length_ = p[4];
  red_ = p[5];
  green_ = p[6];
  blue_ = p[7];
  StartRecord(record, kNumber, p[0]);
  const int64_t H = std::max(ScreenPixels.height, 1);
  for (int32_t i = 0; i < count_; ++i) {
    SDrop& d = drops_[i];
    // Spawn must come first, because it also sets y, which is replaced below.
    Spawn(d);
    // Spread over the screen so that it is full of rain from the first frame.
    d.y = (Random() % (H + length_) - length_) * 256;
  }
}

int CEffectRain::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 20);
  p[1] = Param(count, params, 1, 30);
  p[2] = Param(count, params, 2, 100);
  p[3] = Param(count, params, 3, 60);
  p[4] = Param(count, params, 4, 80);
  p[5] = Param(count, params, 5, 255);
  p[6] = Param(count, params, 6, p[5]);
  p[7] = Param(count, params, 7, p[6]);
  Adopt(record);
  return 1;
}

int CEffectRain::End(CLayerRecord&, int32_t) { return 1; }

void CEffectRain::Calcu(CLayerRecord&, int32_t) {
  const int64_t bottom = int64_t{std::max(ScreenPixels.height, 1)} * 256;
  for (int32_t i = 0; i < count_; ++i) {
    SDrop& d = drops_[i];
    d.y += d.speed * 256;
    // A slant of 30 at speed 60 gives 7680 * 60 / 256 = 1800, about 7 pixels sideways per frame.
    d.x += d.slope * d.speed / 256;
    // y is the upper end, so a drop is renewed only once its whole streak has left the screen.
    if (d.y >= bottom) Spawn(d);
  }
}

void CEffectRain::Print(CLayerRecord&, int32_t) {
  if (!TheLine) return;
  const int64_t H = std::max(ScreenPixels.height, 1);
  for (int32_t i = 0; i < count_; ++i) {
    const SDrop& d = drops_[i];
    const int64_t top = d.y / 256;
    if (top >= H || top + d.length < 0) continue;
    const int64_t x1 = (d.x + 128) >> 8;
    // Slope times length is in 1/65536 pixel: 7680 * 80 >> 16 leans the streak by 9 pixels.
    const int64_t x2 = x1 + ((d.slope * d.length) >> 16);
    TheLine->Draw(SaturateInt32(x1), SaturateInt32(top), SaturateInt32(x2), SaturateInt32(top + d.length), red_,
                  green_, blue_);
  }
}

void CEffectRain::Restore(CLayerRecord& record, int32_t) { Adopt(record); }

}  // namespace tsumugi
