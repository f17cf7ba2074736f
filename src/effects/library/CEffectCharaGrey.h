// Effect 124: the layer's picture drawn blended towards its own greyscale. Words: 0 frames (20), 1 curve
// type (0), 2 period (0), 3 to % (100), 4 from % (0).
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectCharaGrey : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 124;

  explicit CEffectCharaGrey(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
