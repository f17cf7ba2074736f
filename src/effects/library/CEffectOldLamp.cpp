/*
 * Shows or hides the layer's picture by a small timed state machine. Calcu counts down the time
 * left in the present state and picks the next one; Print reads that state and either puts the
 * picture or leaves it out. Both rely on the two state words that Start sets.
 */
#include "effects/library/CEffectOldLamp.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace layerfx;

namespace {

constexpr int32_t kRunning = 999999;
constexpr int32_t kState = 16;
constexpr int32_t kLeft = 17;
enum : int32_t { kFlicker = 0, kSteadyOn = 1, kSteadyOff = 2 };

}  // namespace

int CEffectOldLamp::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = kRunning;
  w[1] = Param(count, params, 1, 20);
  w[2] = Param(count, params, 2, 0);
  w[3] = Param(count, params, 3, 40);
  w[4] = Param(count, params, 4, 1);
  w[5] = Param(count, params, 5, 1);
  w[6] = Param(count, params, 6, 0);
  w[kState] = kFlicker;
  // Zero makes the first Calcu drop below zero, so it leaves the flicker for a steady state at
  // once.
  w[kLeft] = 0;
  StartRecord(record, kNumber, kRunning);
  return 1;
}

int CEffectOldLamp::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectOldLamp::Calcu(CLayerRecord& record, int32_t) {
  int32_t* w = record.area;
  // Starting the count over keeps the frame far below the total of 999999.
  if (record.frame > 10000) record.frame = 0;
  w[kLeft] = SaturateInt32(int64_t{w[kLeft]} - 1);
  if (w[kLeft] >= 0) return;
  int64_t duration = w[1];
  if (w[kState] != kFlicker) {
    // A steady state is followed by flicker, and flicker by one of the steady states, chosen in
    // proportion to their durations: 10 on and 30 off give on one time in four. The defaults 0 and
    // 40 give off.
    w[kState] = kFlicker;
  } else if (SystemRandom().Next() % std::max<int64_t>(int64_t{w[2]} + w[3], 1) < w[2]) {
    w[kState] = kSteadyOn;
    duration = w[2];
  } else {
    w[kState] = kSteadyOff;
    duration = w[3];
  }
  // Spreads the time around its set value: 40 becomes 20 to 59.
  if (duration > 0) duration += SystemRandom().Next() % duration - duration / 2;
  w[kLeft] = static_cast<int32_t>(std::clamp<int64_t>(duration, 1, INT32_MAX));
}

void CEffectOldLamp::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  if (w[kState] == kSteadyOff) return;
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (!p) return;
  if (w[kState] == kFlicker) {
    // The countdown serves as the blink phase: 1 lit and 1 dark frame give a period of 2, lit
    // while the count is even. The period is kept at 1 or more for the %.
    bool lit = w[kLeft] % std::max<int64_t>(int64_t{w[4]} + w[5], 1) < w[4];
    if (w[6] > 0 && SystemRandom().Next() % 100 < w[6]) lit = !lit;
    if (!lit) return;
  }
  p->PutAll(record.currentDest.x, record.currentDest.y, 1);
}

}  // namespace tsumugi
