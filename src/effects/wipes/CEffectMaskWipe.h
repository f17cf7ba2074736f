// Effect 60: a wipe from FROM to TO through a mask picture on a third layer:
// each pixel's TO weight follows the mask's brightness (per channel), so dark
// parts of the mask change first and bright parts last; the steepness makes
// the moving edge harder.
//
// Effect area: word 0 frames, 1 TO layer, 2 mask layer (all three required),
// 3 steepness (1; below 0 counts as 0), 4 curve type (0), 5 curve period (0), 6 nonzero: FROM is
// the saved screen (0), 7 nonzero: TO is the saved screen (0), 8 to-percent
// (100), 9 from-percent (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectMaskWipe : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 60;

  explicit CEffectMaskWipe(CAllEffect* owner) : CCommonEffect(owner) {}

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  // frame := total; a full redraw shows TO alone.
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
