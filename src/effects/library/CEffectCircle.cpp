/*
 * Covers the screen outside a circle with one colour while the radius moves from word 4 to word 3;
 * by default it closes from fully open to 60. Print paints only the covered part and leaves the
 * inside as it is. End decides by the end radius what remains: no effect, the iris as it stands,
 * or a plain fill under another effect number.
 */
#include "effects/library/CEffectCircle.h"

#include <cmath>

#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi {

using namespace screenfx;

namespace {

constexpr int32_t kFillNumber = 54;

// The radius that uncovers the whole screen from its centre.
double OpenRadius() {
  // The distance from the middle of a side edge to a far corner: 640 by 480 gives about 683.5.
  const int64_t W = ScreenW(), H = ScreenH();
  return std::sqrt(static_cast<double>(W * W + H * H / 4));
}

}  // namespace

int CEffectCircle::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const SDefault defaults[8] = {{20},
                                {ScreenW() / 2},
                                {ScreenH() / 2},
                                {60},
                                {static_cast<int32_t>(OpenRadius())},
                                {0},
                                Same(5),
                                Same(6)};
  ApplyDefaults(record.area, count, params, defaults, 8);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

void CEffectCircle::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  int64_t f = record.frame, t = record.total;
  if (t <= 0) f = t = 1;
  // From 683 to 60 in 20 frames, frame 10 gives 683 + (-6230 + 10) / 20 = 372.
  const int64_t r = std::max<int64_t>(int64_t{w[4]} + ((int64_t{w[3]} - w[4]) * f + t / 2) / t, 1);
  const int64_t cx = w[1], cy = w[2], W = ScreenW(), H = ScreenH();
  const uint32_t colour = PackColour(w[5] & 0xFF, w[6] & 0xFF, w[7] & 0xFF);
  if (cy - r >= 0) {
    for (int64_t y = 0; y <= std::min(cy - r, H - 1); ++y) FillRow(y, 0, W, colour);
  }
  for (int64_t y = std::max<int64_t>(cy + r, 0); y < H; ++y) FillRow(y, 0, W, colour);
  for (int64_t y = std::max<int64_t>(cy - r, 0); y <= std::min(cy + r, H - 1); ++y) {
    const int64_t j = y - cy;
    const double inside = static_cast<double>(r) * r - static_cast<double>(j) * j;
    // At radius 100 and 60 rows from the centre the half width is 80: columns cx - 80 and cx + 80
    // are coloured, those between them are left alone.
    const int64_t hw = static_cast<int64_t>(std::sqrt(std::max(inside, 0.0)) + 0.5);
    if (cx - hw >= 0) FillRow(y, 0, std::min(cx - hw, W - 1) + 1, colour);
    if (cx + hw < W) FillRow(y, std::max<int64_t>(cx + hw, 0), W, colour);
  }
}

int CEffectCircle::End(CLayerRecord& record, int32_t) {
  int32_t* w = record.area;
  // Word 3 must be tested before blue overwrites it below. A radius between the two cases, such as
  // 60, leaves the record unchanged.
  if (w[3] > 1) {
    if (w[3] >= static_cast<int64_t>(OpenRadius() + 0.5)) {
      record.effect = 0;
      if (record.picture == -1) record.active = 0;
    }
  } else {
    // The closed iris leaves the screen filled with its colour.
    const int32_t r = w[5], g = w[6], b = w[7];
    record.effect = kFillNumber;
    w[1] = r;
    w[2] = g;
    w[3] = b;
  }
  return 1;
}

}  // namespace tsumugi
