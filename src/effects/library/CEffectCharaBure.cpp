/*
 * Shakes a picture by moving its offset along a curve from one random target to the next. The
 * state lives in the record's words 20 to 25: Start zeroes it and picks the first target, Calcu
 * counts the steps and asks NewTarget for another when a stretch is over, and Print turns the
 * state into an offset without changing it.
 */
#include "effects/library/CEffectCharaBure.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace layerfx;

namespace {

constexpr int32_t kCounter = 20;
constexpr int32_t kSteps = 21;
constexpr int32_t kPreviousX = 22;
constexpr int32_t kPreviousY = 23;
constexpr int32_t kTargetX = 24;
constexpr int32_t kTargetY = 25;

// The previous target becomes the start of the next stretch; five random
// values in a fixed order give the new target and the stretch's length.
void NewTarget(int32_t* w) {
  w[kPreviousX] = w[kTargetX];
  w[kPreviousY] = w[kTargetY];
  const int64_t r1 = SystemRandom().Next(), r2 = SystemRandom().Next(), r3 = SystemRandom().Next();
  const int64_t r4 = SystemRandom().Next(), r5 = SystemRandom().Next();
  const auto target = [](int64_t amplitude, int64_t randomness, int64_t r, int64_t sign) {
    // Randomness takes away up to that share of the amplitude: 4 at 50 % gives (400 - 0..199) /
    // 100, so 2 to 4. The lower bound of 1 avoids a remainder by zero when either value is 0.
    int64_t v = (amplitude * 100 - r % std::max<int64_t>(randomness * amplitude, 1)) / 100;
    if (sign % 100 < 50) v = -v;
    return SaturateInt32(v);
  };
  w[kTargetX] = target(w[1], w[4], r1, r4);
  w[kTargetY] = target(w[2], w[4], r2, r5);
  // The default interval of 8 at 50 % gives a stretch of 4 to 8 steps.
  w[kSteps] = SaturateInt32((int64_t{w[3]} * 100 - r3 % std::max<int64_t>(int64_t{w[3]} * w[5], 1)) / 100);
  w[kCounter] = 0;
}

}  // namespace

int CEffectCharaBure::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = std::max(Param(count, params, 1, 4), 0);
  w[2] = std::max(Param(count, params, 2, 4), 0);
  w[3] = Param(count, params, 3, 8);
  w[4] = Param(count, params, 4, 50);
  w[5] = Param(count, params, 5, 50);
  w[6] = Param(count, params, 6, 0);
  w[7] = Param(count, params, 7, 0);
  // Cleared before NewTarget copies the target into the previous offset, so the first stretch
  // starts from the picture's own place.
  for (int32_t k = kCounter; k <= kTargetY; ++k) w[k] = 0;
  NewTarget(w);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaBure::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaBure::Calcu(CLayerRecord& record, int32_t) {
  int32_t* w = record.area;
  w[kCounter] = SaturateInt32(int64_t{w[kCounter]} + 1);
  // The target itself still gets its step: with 8 steps the count runs to 8, and the ninth call
  // starts a new stretch at 0.
  if (w[kSteps] < w[kCounter]) NewTarget(w);
}

void CEffectCharaBure::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (!p) return;
  const int32_t* w = record.area;
  const int64_t ox = GetCurveValue(w[kCounter], w[kSteps], w[kPreviousX], w[kTargetX], w[7], w[6]);
  const int64_t oy = GetCurveValue(w[kCounter], w[kSteps], w[kPreviousY], w[kTargetY], w[7], w[6]);
  // Opaque on layers 0-3 and 14.
  const bool opaque = (layer >= 0 && layer <= 3) || layer == 14;
  p->PutAll(SaturateInt32(record.currentDest.x + ox), SaturateInt32(record.currentDest.y + oy), opaque ? 0 : 1);
}

}  // namespace tsumugi
