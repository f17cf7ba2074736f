// Effect 72: optical camouflage: inside the outline of the layer's masked picture the scene shows shifted
// sideways; the picture itself is not drawn. Words: 0 frames (20), 1 shift at the end (10), 2 (5, kept only),
// 3 shift at the start (word 1), 4 (word 2, kept only), 5 curve type (0), 6 period (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectMeisai : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 72;

  explicit CEffectMeisai(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
