// Effect 127: the layer's picture drawn blended towards a tinted greyscale. Words as effect 124, then 5-7
// the tint red, green, blue (107, 74, 43).
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectCharaSepia : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 127;

  explicit CEffectCharaSepia(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
