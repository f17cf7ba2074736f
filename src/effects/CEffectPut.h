// Effect 2: draws the layer's picture (or a colour) once, then puts the saved screen back on every later frame.
// Words: 0 frames (20), 1 red (0), 2 green (word 1), 3 blue (word 2), 4 restore-at-once (0); up to 16 words.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectPut : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 2;

  explicit CEffectPut(CAllEffect* owner) : CCommonEffect(owner) {};
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
