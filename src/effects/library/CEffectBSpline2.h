// Effect 119: the layer's whole picture moved along a quadratic Bezier curve from its destination. Words:
// 0 frames (1), 1, 2 P0 (0, 0), 3, 4 P1 (200, -200), 5, 6 P2 (400, 100), 7, 8 curve type and period.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectBSpline2 : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 119;

  explicit CEffectBSpline2(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
