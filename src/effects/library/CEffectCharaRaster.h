// Effect 107: the masked picture drawn with its rows waving sideways. Words: 0 frames (20), 1 amplitude (32),
// 2 speed (10), 3 wave density % (100), 4 curve type (0), 5 period (0), 6 opacity % at the end (100), 7 at the
// start (word 6), 8 opacity curve type (0), 9 opacity period (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCharaRaster : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 107;

  explicit CEffectCharaRaster(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
