// Effect 113: the whole screen filled with one colour, without end. Words: 0 frames (20, kept only), 1 red
// (0), 2 green (word 1), 3 blue (word 2); each the low byte.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectLupin : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 113;

  explicit CEffectLupin(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
