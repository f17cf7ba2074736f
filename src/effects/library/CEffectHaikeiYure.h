// Effect 100: the background swaying. Words: 0 frames (20), 1 x amplitude (20), 2 y amplitude (0), 3 x speed
// (25), 4 y speed (25), 5 mode (1 shift the screen, else shift the picture) (0), 6 phase (0), 7 fill borders
// (0), 8-10 border red, green, blue (0), 11 envelope on (0), 12 envelope curve type (0), 13 envelope period (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectHaikeiYure : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 100;

  explicit CEffectHaikeiYure(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
