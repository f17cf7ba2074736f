// Effect 120: a luminance-dependent colour shift per channel through tone curves. Words: 0 frames (20), 1-3
// red, green, blue amount at the end (0, word 1, word 2), 4-6 at the start (words 1-3), 7 unused (1), 8 curve
// type (0), 9 period (0), 10-12 tone curve of red, green, blue (0; outside 0-9 no curve), 13 luminance
// compensation (0).
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectColorBalance : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 120;

  explicit CEffectColorBalance(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;

 private:
  // The ten tone curves, built once; the per-channel shifts of one drawing.
  int32_t curves_[10][256] = {};
  int32_t work_[3][256] = {};
};

}  // namespace tsumugi
