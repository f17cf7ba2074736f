// Effect 78: light falling through leaves. A colour changing along a curve is
// added to the screen (or taken from it, for negative amounts) where the mask
// of the layer's own picture (the light pattern) overlaps the mask of a second
// layer's picture. Words: 0 frames (20), 1 layer receiving the light (0,
// 0..31), 2..4 red, green, blue at the end (128, word 2, word 3), 5..7 at the
// start (words 2, 3, 4), 8 layer placing the light pattern (-1: the own
// layer), 9 curve type (0), 10 curve period (0), 11..15 stored.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectKomorebi : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 78;

  explicit CEffectKomorebi(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
