// Effect 66: keeps the layer active for p0 frames (20) without drawing it; the manager's clearing rule does not
// count it as covering the screen.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectBuffer : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 66;

  explicit CEffectBuffer(CAllEffect* owner) : CCommonEffect(owner) {};
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  int IsMoving(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
