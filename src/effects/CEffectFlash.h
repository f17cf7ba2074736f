// Effect 17: the screen flashes a colour, on for word 1 frames (1) and off for word 2 (word 1), colour words 3-5
// (255, word 3, word 4); after its frames the layer fills with the colour (effect 54).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectFlash : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 17;

  explicit CEffectFlash(CAllEffect* owner) : CCommonEffect(owner) {};
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
