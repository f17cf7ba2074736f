// Effect 65: the layer's picture scaled by separate horizontal and vertical factors about a pivot, with an
// optional colour shift. Words: 0 frames (20), 1, 2 pivot in the picture relative to its centre (0, 0), 3, 4
// horizontal and vertical scale % at the end (100, 100), 5, 6 at the start (= 3, 4), 7, 8 scale curve type and
// period, 9 draw mode: 0 opaque, 1 colour key, other masked (0), 10 opacity % at the end (100), 11 at the start
// (= 10), 12, 13 opacity curve, 14 colour shift on (0), 15-17 red, green, blue at the end (0, = 15, = 16),
// 18-20 at the start (= 15-17), 21, 22 colour curve, 23, 24 kept.
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectStretchBlt : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 65;

  explicit CEffectStretchBlt(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
