// Effect 64: the layer's picture rotated and zoomed about a pivot, optionally along a Bezier path, with an
// optional colour shift. Words: 0 frames (20), 1 angle at the end in degrees (0), 2 at the start (= 1), 3, 4
// pivot in the picture relative to its centre (0, 0), 5 zoom % at the end (100), 6 at the start (= 5), 7 draw
// mode: 0 opaque, 1 colour key, other masked (0), 8 opacity % at the end (100), 9 at the start (= 8), 10, 11
// angle curve type and period, 12, 13 zoom curve, 14, 15 opacity curve, 16 colour shift on (0), 17-19 red,
// green, blue at the end (0, = 17, = 18), 20-22 at the start (= 17-19), 23, 24 colour curve, 25 path: 2
// quadratic, 3 cubic, else none (0), 26-33 path points P0 (0, 0), P1 (200, -100), P2 (300, -200),
// P3 (400, 100), 34, 35 path curve.
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectTurn : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 64;

  explicit CEffectTurn(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
