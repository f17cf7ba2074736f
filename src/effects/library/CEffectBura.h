// Effect 74: a radial zoom blur: the screen blended with a copy of itself magnified about a moving centre.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectBura : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 74;

  explicit CEffectBura(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

  // The centre of the last drawing.
  int32_t centreX = 0;
  int32_t centreY = 0;
};

}  // namespace tsumugi
