// Effect 8: an already shown layer made translucent. Words: 0 frames (20, kept only; the total is 1),
// 1 percent (50). Start leaves the active flag as it is.
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectTrans : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 8;

  explicit CEffectTrans(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
