// Effect 130: psychedelic colours: every channel of the masked picture multiplied and offset with
// wrap-around. Words: 0 frames (20), 1 curve type (0), 2 period (0), 3-5 red, green, blue factor % at the end
// (200), 6-8 at the start (words 3-5), 9-11 offsets at the end (0), 12-14 at the start (words 9-11), 15 offset
// curve type (word 1), 16 offset period (word 2).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectSaike : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 130;

  explicit CEffectSaike(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
