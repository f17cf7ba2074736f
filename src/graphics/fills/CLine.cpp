#include "graphics/fills/CLine.h"

#include <algorithm>
#include <cmath>

#include "graphics/PixelRuns.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

CLine* TheLine = nullptr;

namespace {

// The steps of a line are 0..n and each axis's coordinate is monotone in the
// step, so the steps on the screen form one range. StepRange finds it by
// binary search, so a line reaching far off the screen costs no more than its
// visible part.
struct SStepRange {
  int64_t first = 0;
  int64_t last = -1;
};

// The first step of 0..n where pred turns true (pred is monotone), else n + 1.
template <class Pred>
int64_t FirstStep(int64_t n, Pred pred) {
  int64_t lo = 0, hi = n + 1;
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (pred(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// below(i): the coordinate lies before 0; beyond(i): at or past the limit.
template <class Below, class Beyond>
SStepRange AxisRange(int64_t n, bool increasing, Below below, Beyond beyond) {
  SStepRange range;
  if (increasing) {
    range.first = FirstStep(n, [&](int64_t i) { return !below(i); });
    range.last = FirstStep(n, beyond) - 1;
  } else {
    range.first = FirstStep(n, [&](int64_t i) { return !beyond(i); });
    range.last = FirstStep(n, below) - 1;
  }
  return range;
}

SStepRange Intersect(SStepRange a, SStepRange b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }

bool ScreenUsable() { return ScreenPixels.pixels && ScreenPixels.width > 0 && ScreenPixels.height > 0; }

uint32_t* ScreenPixel(int64_t x, int64_t y) {
  return ScreenPixels.pixels + static_cast<size_t>(y) * static_cast<size_t>(ScreenPixels.width) +
         static_cast<size_t>(x);
}

bool OnScreen(int64_t x, int64_t y) {
  return x >= 0 && x < ScreenPixels.width && y >= 0 && y < ScreenPixels.height;
}

// One axis of an integer line: at step i the coordinate is
// start + trunc((m / 2 + i x delta) / m). The accumulator is kept as a floored
// quotient and remainder, so no step overflows however long the line.
struct SAxisSteps {
  int64_t start, delta, m;
  int64_t q = 0, r = 0;

  int64_t At(int64_t i) const {
    const __int128 a = static_cast<__int128>(m / 2) + static_cast<__int128>(i) * delta;
    return start + static_cast<int64_t>(a / m);
  }
  void Seek(int64_t i) {
    const __int128 a = static_cast<__int128>(m / 2) + static_cast<__int128>(i) * delta;
    __int128 quotient = a / m;
    if (a % m != 0 && a < 0) --quotient;
    q = static_cast<int64_t>(quotient);
    r = static_cast<int64_t>(a - quotient * m);
  }
  int64_t Current() const { return start + q + (q < 0 && r != 0 ? 1 : 0); }
  void Step() {
    r += delta;
    if (r >= m) {
      r -= m;
      ++q;
    } else if (r < 0) {
      r += m;
      --q;
    }
  }
  SStepRange Visible(int64_t n, int64_t limit) const {
    return AxisRange(
        n, delta >= 0, [&](int64_t i) { return At(i) < 0; }, [&](int64_t i) { return At(i) >= limit; });
  }
};

template <class Plot>
void StepLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Plot plot) {
  if (!ScreenUsable()) return;
  const int64_t ddx = int64_t{x1} - x0, ddy = int64_t{y1} - y0;
  const int64_t n = std::max(ddx < 0 ? -ddx : ddx, ddy < 0 ? -ddy : ddy);
  const int64_t m = std::max<int64_t>(n, 1);
  SAxisSteps ax{x0, ddx, m}, ay{y0, ddy, m};
  const SStepRange steps = Intersect(ax.Visible(n, ScreenPixels.width), ay.Visible(n, ScreenPixels.height));
  if (steps.first > steps.last) return;
  ax.Seek(steps.first);
  ay.Seek(steps.first);
  for (int64_t i = steps.first; i <= steps.last; ++i, ax.Step(), ay.Step()) {
    const int64_t x = ax.Current(), y = ay.Current();
    if (OnScreen(x, y)) plot(ScreenPixel(x, y));
  }
}

SConstantBlend LineBlend(int32_t r, int32_t g, int32_t b, int32_t percent) {
  const int32_t a = ClampInt(percent, 0, 100) * 255 / 100;
  return MakeConstantBlend(r, g, b, a, 255 - a);
}

}  // namespace

void CLine::Draw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g, int32_t b) {
  const uint32_t colour = PackColour(r, g, b);
  StepLine(x0, y0, x1, y1, [&](uint32_t* p) { *p = colour; });
}

void CLine::DrawForward(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g, int32_t b) {
  Draw(x0, y0, x1, y1, r, g, b);
}

void CLine::DrawPercent(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g, int32_t b,
                        int32_t percent) {
  const SConstantBlend blend = LineBlend(r, g, b, percent);
  StepLine(x0, y0, x1, y1, [&](uint32_t* p) { *p = BlendConstantPixel(*p, blend); });
}

void CLine::DrawPercentForward(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t r, int32_t g, int32_t b,
                               int32_t percent) {
  DrawPercent(x0, y0, x1, y1, r, g, b, percent);
}

void CLine::DrawAA(float x0, float y0, float x1, float y1, int32_t r, int32_t g, int32_t b, int32_t percent) {
  if (!ScreenUsable()) return;
  const float ddx = x1 - x0, ddy = y1 - y0;
  const float dx = std::fabs(ddx), dy = std::fabs(ddy);
  constexpr float kMaxSteps = 16777216.0f;  // 2^24: every step number is exact as a float
  if (!std::isfinite(x0) || !std::isfinite(y0) || !(dx + 1 < kMaxSteps) || !(dy + 1 < kMaxSteps)) return;
  const float inv = 1.0f / std::max(1.0f, std::max(dx, dy));
  const int64_t count = std::max(static_cast<int64_t>(dx + 1), static_cast<int64_t>(dy + 1));
  // Step i lands at the integer part of i x inv x d + start + 0.5 on each axis;
  // it is on the screen when that sum lies in (-1, limit).
  const auto at = [inv](int64_t i, float d, float start) { return static_cast<float>(i) * inv * d + start + 0.5f; };
  const auto visible = [&](float d, float start, int32_t limit) {
    const float top = static_cast<float>(limit);
    return AxisRange(
        count - 1, d >= 0, [&](int64_t i) { return !(at(i, d, start) > -1.0f); },
        [&](int64_t i) { return at(i, d, start) >= top; });
  };
  const SStepRange steps = Intersect(visible(ddx, x0, ScreenPixels.width), visible(ddy, y0, ScreenPixels.height));
  const SConstantBlend blend = LineBlend(r, g, b, percent);
  for (int64_t i = steps.first; i <= steps.last; ++i) {
    const float fx = at(i, ddx, x0), fy = at(i, ddy, y0);
    if (!(fx > -1.0f && fx < static_cast<float>(ScreenPixels.width) && fy > -1.0f &&
          fy < static_cast<float>(ScreenPixels.height))) {
      continue;
    }
    uint32_t* p = ScreenPixel(static_cast<int64_t>(fx), static_cast<int64_t>(fy));
    *p = BlendConstantPixel(*p, blend);
  }
}

}  // namespace tsumugi
