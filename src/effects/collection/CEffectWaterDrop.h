// Effect 95: the whole screen filled with one colour, the low byte of each of
// red (p0), green (p1) and blue (p2). Runs 9999 frames.
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectWaterDrop : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 95;

  explicit CEffectWaterDrop(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  int IsMoving(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
