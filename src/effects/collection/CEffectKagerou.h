// Effect 22: heat haze. Each row of a band is mixed with a sideways-shifted copy
// of itself; the shift is the sum of three travelling cosine waves and may fade
// in. Everything lives in the record. Parameters: 0 frames (9999), 1 first row
// (0), 2 rows (screen height), 3 fade-in frames (0), 4-6 amplitude, frequency and
// speed percent for all waves (100 each), 7-9, 10-12, 13-15 each wave's
// amplitude in pixels, cycles per screen height and speed (9 7 11, 4 17 -23,
// 6 2 -5), 16 kept.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectKagerou : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 22;
  // A start without a frame count runs until it is replaced.
  static constexpr int32_t kDefaultTotal = 9999;
  // After the fade-in the waves repeat with this period.
  static constexpr int32_t kCycle = 9000;

  explicit CEffectKagerou(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
