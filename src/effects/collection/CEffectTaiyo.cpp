/*
 * Adds coloured discs and rings to the pixels already on the screen. Start stores the parameters
 * and Build rolls random elements into the shared slots; Restore rolls them again, so the latest
 * of these calls decides what every layer running the effect shows. Print finds both gliding
 * points for the current frame, places each element along the vector between them and passes it to
 * Shape, which works out row spans before adding colour.
 */
#include "effects/collection/CEffectTaiyo.h"

#include <algorithm>
#include <cmath>

#include "base/SystemRandom.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

int32_t Rand() { return SystemRandom().Next(); }

// Keeps the index within the slot arrays and keeps Build from dividing by zero.
int32_t ElementCount(int32_t n) { return std::clamp(n, 1, CEffectTaiyo::kMaxElements); }

// Adds a colour per channel, saturating at 255.
void AddSpan(uint32_t* p, int32_t length, int32_t r, int32_t g, int32_t b) {
  for (int32_t k = 0; k < length; ++k) {
    // The top byte is carried over unchanged, and a channel of 200 plus 80 stops at 255.
    const uint32_t c = p[k];
    const uint32_t nr = std::min<uint32_t>(255, ((c >> 16) & 0xFF) + r);
    const uint32_t ng = std::min<uint32_t>(255, ((c >> 8) & 0xFF) + g);
    const uint32_t nb = std::min<uint32_t>(255, (c & 0xFF) + b);
    p[k] = (c & 0xFF000000u) | nr << 16 | ng << 8 | nb;
  }
}

}  // namespace

CEffectTaiyo::CEffectTaiyo(CAllEffect* owner) : CCommonEffect(owner) {
  spans_.resize(static_cast<size_t>(std::max(ScreenPixels.height, 0)));
}

// With a positive total this keeps frame / total at or below 1, so in Print both points stop at
// their end positions.
void CEffectTaiyo::ClampFrame(CLayerRecord& record) { record.frame = std::min(record.frame, record.total); }

int CEffectTaiyo::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  const int32_t defaults[11] = {20, 10, 120, H - 40, -100, -100, W - 200, H * 3 / 4, W / 2, H / 2, 2};
  for (int32_t k = 0; k < 11; ++k) record.area[k] = Param(count, params, k, defaults[k]);
  record.area[1] = ElementCount(record.area[1]);
  Build(record);
  return 1;
}

void CEffectTaiyo::Restore(CLayerRecord& record, int32_t) {
  record.area[1] = ElementCount(record.area[1]);
  Build(record);
}

void CEffectTaiyo::Build(CLayerRecord& record) {
  StartRecord(record, kNumber, record.area[0]);
  const int32_t n = record.area[1];
  const int32_t mostRings = record.area[10];
  int32_t rings = 0;
  for (int32_t i = 0; i < n; ++i) {
    // Each element gets its own stretch of the line. With 10 elements the first lies at 15 to 29
    // percent and the last at 150 to 164, beyond the axis point at 100.
    position[i] = Rand() % (150 / n) + 150 * (i + 1) / n;
    // The last element starts as a small disc of radius 12 to 23, the others as discs of 16 to 79.
    radius[i] = i == n - 1 ? Rand() % 12 + 12 : Rand() % 64 + 16;
    red[i] = Rand() % 64 + 24;
    green[i] = Rand() % 64 + 24;
    blue[i] = Rand() % 64 + 24;
    ring[i] = 0;
    innerRadius[i] = 0;
    // An element turns into a ring with a chance of 18 in 100. The third from last turns into one
    // regardless, provided the limit in parameter 10 is not used up.
    if (rings < mostRings && (Rand() % 100 < 18 || i == n - 3)) {
      ring[i] = 1;
      radius[i] = Rand() % 64 + 72;
      // The hole's edge lies 20 to 35 pixels inside the outer one. Rings also get weaker colours
      // than discs, 10 to 33 per channel against 24 to 87.
      innerRadius[i] = std::max(3, radius[i] - Rand() % 16 - 20);
      red[i] = Rand() % 24 + 10;
      green[i] = Rand() % 24 + 10;
      blue[i] = Rand() % 24 + 10;
      ++rings;
    }
    blink[i] = Rand() % 30 + 20;
  }
}

int CEffectTaiyo::End(CLayerRecord&, int32_t) { return 1; }

void CEffectTaiyo::Calcu(CLayerRecord& record, int32_t) { ClampFrame(record); }

void CEffectTaiyo::Print(CLayerRecord& record, int32_t) {
  int64_t a = record.total, b = record.frame;
  // Without a positive total both points go straight to their end positions, and the division
  // below stays valid.
  if (a <= 0) a = b = 1;
  const int32_t* p = record.area;
  // From 120 to -100 at frame 5 of 20: 120 - 220 * 5 / 20 = 65.
  const auto glide = [&](int32_t from, int32_t to) { return from + (int64_t{to} - from) * b / a; };
  const int64_t sx = glide(p[2], p[4]), sy = glide(p[3], p[5]);
  const int64_t vx = glide(p[6], p[8]) - sx, vy = glide(p[7], p[9]) - sy;
  const int32_t n = ElementCount(p[1]);
  for (int32_t i = 0; i < n; ++i) {
    // The count falls once per Print, so several layers running the effect use it up faster. At
    // zero the element misses this one print and gets a new count of 30 to 89.
    if (--blink[i] <= 0) {
      blink[i] = Rand() % 60 + 30;
      continue;
    }
    Shape(sx + vx * position[i] / 100, sy + vy * position[i] / 100, i);
  }
}

// A disc or a ring: its row spans into the span buffer, then the colour added.
void CEffectTaiyo::Shape(int64_t cx, int64_t cy, int32_t i) {
  const int32_t W = ScreenPixels.width;
  // The span buffer was sized at construction, so rows beyond it are left out if the screen is now
  // taller.
  const int32_t H = std::min<int32_t>(ScreenPixels.height, static_cast<int32_t>(spans_.size()));
  uint32_t* screen = ScreenPixels.pixels;
  if (!screen || H <= 0 || W <= 0) return;
  const int64_t R = radius[i], Ri = innerRadius[i];
  const int64_t first = std::max<int64_t>(0, cy - R);
  const int64_t last = std::min<int64_t>(cy + R, H - 1);
  if (first >= H || last < 0) return;
  for (int64_t y = first; y <= last; ++y) {
    SSpans& s = spans_[static_cast<size_t>(y)];
    // The buffer still holds spans of earlier shapes, and the colour pass reads every row in the
    // range, so each row is cleared before anything else.
    s = {0, 0, 0, 0};
    const int64_t dy = y - cy;
    const int64_t outer = R * R - dy * dy;
    if (outer < 0) continue;
    // Half the chord of the circle on this row: radius 10 at distance 6 gives 8, and a disc row of
    // 17 pixels.
    const int64_t h = static_cast<int64_t>(std::sqrt(static_cast<double>(outer)) + 0.5);
    const int64_t inner = Ri * Ri - dy * dy;
    // A ring row above or below the hole is drawn as one piece, such as distance 60 with an inner
    // radius of 50.
    if (!ring[i] || inner < 0) {
      const int64_t from = std::max<int64_t>(0, cx - h), to = std::min<int64_t>(cx + h, W - 1);
      if (to >= from) s = {static_cast<int32_t>(from), static_cast<int32_t>(to - from + 1), 0, 0};
      continue;
    }
    // Two spans either side of the hole, each ending before its stop (so the
    // right one never reaches the last column).
    const int64_t hi = static_cast<int64_t>(std::sqrt(static_cast<double>(inner)) + 0.5);
    const int64_t l0 = std::max<int64_t>(0, cx - h), l1 = std::min<int64_t>(cx - hi, W - 1);
    const int64_t r0 = std::max<int64_t>(0, cx + hi), r1 = std::min<int64_t>(cx + h, W - 1);
    if (l1 - l0 > 0 && l0 < W) s.start1 = static_cast<int32_t>(l0), s.length1 = static_cast<int32_t>(l1 - l0);
    if (r1 - r0 > 0 && r0 < W) s.start2 = static_cast<int32_t>(r0), s.length2 = static_cast<int32_t>(r1 - r0);
  }
  for (int64_t y = first; y <= last; ++y) {
    const SSpans& s = spans_[static_cast<size_t>(y)];
    uint32_t* row = screen + static_cast<size_t>(y) * W;
    if (s.length1 > 0) AddSpan(row + s.start1, s.length1, red[i], green[i], blue[i]);
    if (s.length2 > 0) AddSpan(row + s.start2, s.length2, red[i], green[i], blue[i]);
  }
}

}  // namespace tsumugi
