// Effect 110: a vertical translucency gradient over the masked picture (a ghost fading in or out).
// Words: 0 frames (20), 1 top % at the start (200), 2 top % at the end (0), 3 bottom % at the start (100), 4
// bottom % at the end (-100), 5 curve type (0), 6 period (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCharaGhost : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 110;

  explicit CEffectCharaGhost(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
