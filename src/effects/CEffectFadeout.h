// Effect 11: the scene sinks into a colour, after which the layer keeps filling the screen with it (effect 54).
// Words as effect 10.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectFadeout : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 11;

  explicit CEffectFadeout(CAllEffect* owner) : CCommonEffect(owner) {};
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
