// Effect 61: a move with its own path, opacity, zoom and colour add, each on its own frame count and curve
// and each able to loop. Words: 0 frames (20), 1 path (0 linear, 1 cosine, 2 quadratic), 2 transparency key
// (1), 3 move loops (1), 4 move frames (word 0), 5 move curve type (0), 6 move period (0), 7-8 start offset, 9-10
// end offset (0), 11 opacity % at the end (100), 12 at the start (word 11), 13 opacity loops (word 3), 14
// opacity frames (word 4), 15 opacity curve type (word 5), 16 opacity period (word 6), 17 and 18 the move and
// opacity sub-frames, 19-22 zoom loops, frames, curve type, period (words 3-6), 23-24 zoom x, y % at the end
// (100), 25-26 at the start (words 23-24), 27-30 colour loops, frames, curve type, period (words 3-6), 31-33 red,
// green, blue add at the end (0), 34-36 at the start (words 31-33); 62 and 63 the zoom and colour sub-frames.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectSpecialMove : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 61;

  explicit CEffectSpecialMove(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
