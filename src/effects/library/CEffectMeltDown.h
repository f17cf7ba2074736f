// Effect 32: the screen melting from a line that rises from the bottom to the top. Words: 0 frames (20), 1 curve
// type, 2 period.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectMeltDown : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 32;

  explicit CEffectMeltDown(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
