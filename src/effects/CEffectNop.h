// Effect 0: the layer picture shown as it is, with no effect (what a cleared layer and a finished one-shot
// effect leave).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectNop : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 0;

  explicit CEffectNop(CAllEffect* owner) : CCommonEffect(owner) {};
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int IsMoving(CLayerRecord& record, int32_t layer) override;
  int DrawsClipped(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
