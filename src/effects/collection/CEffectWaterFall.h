// Effect 91: a falling stream drawn into a rectangle of the screen from a
// masked texture. The texture scrolls down; each row shows the texture row the
// water reaching it would carry after starting at the top with a speed and
// accelerating, so lower rows are stretched and thinner. Everything lives in
// the record. Parameters: 0 frames (20), 1 left x (0), 2 top y (0), 3 rows (24),
// 4 texture layer, -1 own (-1), 5 initial speed in percent of a texture row per
// frame (100), 6 acceleration in percent of a row per frame squared (20),
// 7 drawing mode, only 2 draws (2).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectWaterFall : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 91;

  explicit CEffectWaterFall(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
