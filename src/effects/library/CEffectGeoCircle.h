// Effect 87: a translucent ellipse; every value runs along its own curve from its frame-0 value to its value at
// the last frame and stays there afterwards. Parameters: 0 frames (20), 1, 2 centre at the last frame (screen
// centre), 3, 4 radii (100, 100), 5-7 red, green, blue (128 each), 8 opacity % (100), 9, 10 centre at frame 0
// (= 1, 2), 11, 12 centre curve type and period, 13, 14 radii at frame 0 (= 3, 4), 15, 16 radii curve, 17-19
// colour at frame 0 (= 5-7), 20, 21 colour curve, 22 opacity at frame 0 (= 8), 23, 24 opacity curve.
#pragma once

#include "effects/library/CEffectGeoCurved.h"

namespace tsumugi {

class CEffectGeoCircle : public CEffectGeoCurved {
 public:
  static constexpr int32_t kNumber = 87;

  explicit CEffectGeoCircle(CAllEffect* owner) : CEffectGeoCircle(owner, kNumber) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

 protected:
  CEffectGeoCircle(CAllEffect* owner, int32_t number)
      : CEffectGeoCurved(owner, number, {{1, 2}, {3, 4}, {5, 6, 7}, {8}}) {}
};

}  // namespace tsumugi
