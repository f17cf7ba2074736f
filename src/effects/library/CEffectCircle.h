// Effect 28: an iris: the screen outside a circle filled with one colour while the radius runs from its start to its
// end value.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCircle : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 28;

  explicit CEffectCircle(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
