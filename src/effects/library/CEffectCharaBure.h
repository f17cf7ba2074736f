// Effect 132: the picture jittering towards random targets. Words: 0 frames (20), 1 x amplitude (4), 2 y
// amplitude (4), 3 interval (8), 4 amplitude randomness % (50), 5 interval randomness % (50), 6 curve type (0),
// 7 period (0); 20 steps since the last target, 21 steps to the next, 22-23 previous offset, 24-25 target offset.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCharaBure : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 132;

  explicit CEffectCharaBure(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
