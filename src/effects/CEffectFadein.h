// Effect 10: the scene emerges from a colour. Words: 0 frames (20), 1 red (0), 2 green (word 1), 3 blue (word
// 2), 4 curve type (0), 5 period (0); -1 for green or blue repeats the channel before.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectFadein : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 10;

  explicit CEffectFadein(CAllEffect* owner) : CCommonEffect(owner) {};
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
