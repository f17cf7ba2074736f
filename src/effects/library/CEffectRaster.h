// Effect 23: three periods of a wave running down the screen, each row shifted sideways. Words: 0 frames (60), 1
// amplitude at the start (0), 2 at the end (64), 3 curve type, 4 period.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectRaster : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 23;

  explicit CEffectRaster(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
