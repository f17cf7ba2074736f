// Effect 99: the layer's picture with a signed colour added. Words: 0 frames (20), 1-3 red, green, blue at
// the end (0, word 1, word 2), 4-6 at the start (words 1-3), 7 transparency key on (1), 8 curve type (0), 9
// period (0).
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectColorAddSub : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 99;

  explicit CEffectColorAddSub(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
