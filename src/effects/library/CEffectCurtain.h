// Effect 68: letterbox bars growing from the top and bottom of the screen in a changing colour.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCurtain : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 68;

  explicit CEffectCurtain(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
