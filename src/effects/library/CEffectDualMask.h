// Effect 121: the layer's picture revealed through its own mask times the mask of another layer's
// picture. Words: 0 frames (20), 1 mask layer (13), 2 to % (100), 3 from % (word 2), 4 curve type (0), 5 period
// (0), 6 tint on (0), 7 tint curve type (0), 8 tint period (0), 9-11 tint red, green, blue (255).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectDualMask : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 121;

  explicit CEffectDualMask(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
