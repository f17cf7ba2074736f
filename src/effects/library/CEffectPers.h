// Effect 67: the layer's picture tilted in perspective, row by row, drawn opaque. Words: 0 frames (20); pairs
// (end, start) whose start defaults to the end, run linearly over the frames: side offset (1, 6; 0), far offset
// (2, 7; 0), distance (3, 8; 100), zoom % (4, 9; 100), top row (10, 12; 0), bottom row (11, 13; screen height);
// 5 draw mode (0; every mode draws opaque); 14, 15 kept.
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectPers : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 67;

  explicit CEffectPers(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
