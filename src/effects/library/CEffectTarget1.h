// Effect 103: four bars closing in on a target rectangle, solid, translucent or additive.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectTarget1 : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 103;

  explicit CEffectTarget1(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
