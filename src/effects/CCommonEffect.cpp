/*
 * Supplies the default answers an effect inherits when it does not override a call, and the curve
 * that turns a frame number into a value between two ends. By default an effect does nothing
 * itself but lets its layer's picture be drawn. GetCurveValue decodes the type, takes the raw
 * progress from Progress, then shapes and scales it.
 */
#include "effects/CCommonEffect.h"

#include <algorithm>
#include <cmath>

#include "base/SystemRandom.h"

namespace tsumugi {

int CCommonEffect::Start(CLayerRecord&, int32_t, const int32_t*, int32_t) { return 0; }
// 0 asks for no full redraw when Advance reaches the total.
int CCommonEffect::End(CLayerRecord&, int32_t) { return 0; }
void CCommonEffect::NewFrame(CLayerRecord&, int32_t) {}
void CCommonEffect::Reset(int32_t, int32_t) {}
void CCommonEffect::Calcu(CLayerRecord&, int32_t) {}
void CCommonEffect::Print(CLayerRecord&, int32_t) {}
int CCommonEffect::IsPicturePrint(CLayerRecord&, int32_t) { return 1; }
int CCommonEffect::IsMoving(CLayerRecord&, int32_t) { return 1; }
int CCommonEffect::DrawsAsBefore(CLayerRecord&, int32_t) { return 0; }
int CCommonEffect::DrawsClipped(CLayerRecord&, int32_t) { return 0; }
void CCommonEffect::Restore(CLayerRecord&, int32_t) {}

void CCommonEffect::RestartFromRecord(CLayerRecord& record, int32_t words, int32_t layer) {
  int32_t stored[CLayerRecord::kAreaWords];
  words = std::clamp(words, 0, CLayerRecord::kAreaWords);
  // Start gets the same record and may overwrite its area while still reading parameters, so it is
  // given a copy.
  std::copy(record.area, record.area + words, stored);
  Start(record, words, stored, layer);
}

namespace {

// Progress 0..1 (before clamping) of frame f of t for one pattern. p0 is the
// period not below 0, P not below 1; all in 64 bits so 4P cannot overflow.
double Progress(int32_t pattern, int64_t f, int64_t t, int64_t p0, int64_t P) {
  const auto d = [](int64_t a) { return static_cast<double>(a); };
  switch (pattern) {
    case 1:
      if (f < p0) return 0.0;
      // Waits for p0 frames, then rises: with t = 100 and p0 = 20, frame 60 gives 40 / 80 = 0.5.
      return d(std::max<int64_t>(0, f - p0)) / d(std::max<int64_t>(1, t - p0));
    case 2:
      if (f < p0) return d(f) / d(std::max<int64_t>(1, p0));
      return 1.0;
    case 3:
      if (f < p0) return d(f) / d(std::max<int64_t>(1, p0));
      return d(std::max<int64_t>(0, t - f)) / d(std::max<int64_t>(1, t - p0));
    case 4:
      if (f < p0) return d(f) / d(std::max<int64_t>(1, p0));
      if (f < t - p0) return 1.0;
      return d(std::max<int64_t>(0, t - f)) / d(std::max<int64_t>(1, p0));
    case 5: {
      // A triangle wave, 0 to 1 and back every 2P frames: with P = 10, frame 15 gives (20 - 15) /
      // 10 = 0.5. Pattern 6 is its mirror image, starting at 1.
      const int64_t m = f % (2 * P);
      return m < P ? d(m) / d(P) : d(2 * P - m) / d(P);
    }
    case 6: {
      const int64_t m = f % (2 * P);
      return d(m > P ? m - P : P - m) / d(P);
    }
    case 7:
      return d(f % P) / d(P);
    case 8:
      return d(P - f % P) / d(P);
    case 9: {
      if (f <= 4 * P) return Progress(5, f, t, p0, P);
      // After two triangles in 4P frames, one slower rise and fall fills the rest. With t = 100
      // and P = 10, H is 30: frame 60 gives 20 / 30, frame 90 gives 10 / 30.
      const int64_t H = (t - 4 * P) / 2;
      int64_t g = f - 4 * P;
      if (g > std::max<int64_t>(H, 1)) g = t - f;
      return H > 0 ? d(g) / d(H) : d(g);
    }
    case 10:
      if (f <= 2 * P) return Progress(7, f, t, p0, P);
      return d(f - 2 * P) / d(std::max<int64_t>(1, t - 2 * P));
    default:
      return d(f) / d(t);
  }
}

}  // namespace

int32_t GetCurveValue(int32_t frame, int32_t total, int32_t from, int32_t to, int32_t period, int32_t type) {
  const int64_t t = std::max(total, 1);
  const int64_t f = std::clamp<int64_t>(frame, 0, t);
  const int64_t p0 = std::max(period, 0);
  const int64_t P = std::max(period, 1);

  // Type packs four choices. 331 gives h = 31, so pattern 1 and easing 2; 331 / 100 = 3 is odd, so
  // reversed; 331 / 200 = 1, so random. Easings other than 2, 4 and 5 leave the progress linear.
  const int32_t h = type % 100;
  const int32_t pattern = h % 15;
  const int32_t easing = h / 15;
  const bool reverse = ((type / 100) & 1) != 0;
  const bool random = type / 200 != 0;

  double v = Progress(pattern, f, t, p0, P);
  v = std::clamp(v, 0.0, 1.0);
  if (easing == 2) {
    v = v * v;
  } else if (easing == 4) {
    v = std::sqrt(v);
  } else if (easing == 5) {
    v = (1.0 - std::cos(v * 3.14159)) * 0.5;
  }
  // Draws a new number on each call, so repeating a frame can give another value. Other types
  // leave the shared random sequence untouched.
  if (random) v *= (SystemRandom().Next() % 10000) * 0.0001;

  const double a = reverse ? to : from;
  const double b = reverse ? from : to;
  const double result = std::trunc((b - a) * v + a + 0.5);
  // Limits are checked before the cast, since converting a double outside the int32 range is
  // undefined.
  if (result >= 2147483647.0) return INT32_MAX;
  if (result <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(result);
}

}  // namespace tsumugi
