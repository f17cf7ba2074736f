// Effect 112: a bright band swept across the masked picture (a metallic sheen). Words: 0 frames (20),
// 1 direction (0 down, 1 across, 2 and 3 diagonal), 2 band width (64), 3 soft edge % (25), 4 curve type (0),
// 5 period (0), 6 band red (255), 7 green (word 6), 8 blue (word 7).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCharaMetal : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 112;

  explicit CEffectCharaMetal(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
