// Effect 92: a plant or hanging thing swaying in a breeze. The picture is drawn
// row by row, leaning left and right on an eased cycle; one end stays anchored
// and the sway grows toward the other; a ripple may run along the rows.
// Everything lives in the record. Parameters: 0 frames (20), 1 cycle length
// (20), 2 swing right in pixels (10), 3 swing left (10), 4 percent of the cycle
// spent swinging right (50), 5 drawing mode, only 2 draws (2), 6 loop (1),
// 7 source layer, -1 own (-1), 8 anchor: 0 bottom, else top (0), 9 ripple
// amplitude (0), 10 ripple period in rows (1), 11 ripple speed (1), 12 ripple
// phase, advanced every frame (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectSoyosoyo : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 92;

  explicit CEffectSoyosoyo(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
