// Effect 54: fills the whole screen with one colour from the low bytes of words 1-3 (red 0, green word 1, blue
// word 2); word 0 (20) is kept only. Runs 9999 frames; fades to a colour and flashes end on it.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectFill : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 54;

  explicit CEffectFill(CAllEffect* owner) : CCommonEffect(owner) {};
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  int DrawsClipped(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
