// Effect 109: the picture flickers like an old lamp, without end. Words: 0 999999, 1 flicker duration (20),
// 2 steady-on duration (0), 3 steady-off duration (40), 4 blink lit frames (1), 5 blink dark frames (1), 6
// random flip % (0); 16 the state (0 flicker, 1 steady on, 2 steady off), 17 the frames left in it.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectOldLamp : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 109;

  explicit CEffectOldLamp(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
