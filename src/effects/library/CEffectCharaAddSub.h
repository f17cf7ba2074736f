// Effect 131: the layer's picture drawn with a saturating brightness add (positive amount) or subtract
// (negative). Words: 0 frames (20), 1 end amount (100), 2 start amount (word 1), 3 curve type (0), 4 period
// (0); both amounts held to -9999..9999.
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectCharaAddSub : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 131;

  explicit CEffectCharaAddSub(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
