// Effect 123: the layer's picture revealed through a grey threshold picture on another layer. Words: 0
// frames (20), 1 threshold layer (required), 2 softness (1), 3 curve type (0), 4 period (0), 5 invert (0), 6 to
// % (100), 7 from % (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCharaMaskAppear : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 123;

  explicit CEffectCharaMaskAppear(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
