// Effect 37: the screen-sized background zoomed from the whole picture into a rectangle. Words: 0 frames (20), 1-4
// rectangle x, y, w, h (a quarter of the screen in from each side), 5 curve type, 6 period, 7 to % (100), 8 from %
// (0).
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectBGZoomIn : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 37;

  explicit CEffectBGZoomIn(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
