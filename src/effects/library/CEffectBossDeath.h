// Effect 48: a boss's death: the picture's rows shake while it sinks out of the screen. Words: 0 frames (20),
// 1 frame the sinking starts (0, at most word 0 - 1), 2 shake width at the end (8), 3 at the start (word 2), 4
// curve type (0), 5 period (0), 6 translucent (0), 7 opacity % at the end (50), 8 at the start (word 7), 9
// opacity curve type (0), 10 opacity period (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectBossDeath : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 48;

  explicit CEffectBossDeath(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
