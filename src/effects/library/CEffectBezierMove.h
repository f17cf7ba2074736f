// Effect 62: the layer's whole picture moved along a cubic Bezier curve from its destination. Words: 0 frames
// (1), 1, 2 P0 (0, 0), 3, 4 P1 (200, -100), 5, 6 P2 (300, -200), 7, 8 P3 (400, 100), 9, 10 curve type and
// period.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectBezierMove : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 62;

  explicit CEffectBezierMove(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
