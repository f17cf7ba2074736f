// Effect 84: sliding doors: the layer's picture split in the middle and opened onto a second layer's picture.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectFusuma : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 84;

  explicit CEffectFusuma(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
