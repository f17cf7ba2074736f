// Effect 52: a timed move: the manager takes the current destination from the start to the end destination
// over the frames. Word 0 frames (20).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectMove : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 52;

  explicit CEffectMove(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  int IsMoving(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
