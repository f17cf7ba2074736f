// Effect 89: a translucent elliptic ring, the outer ellipse less the inner one; every value runs along a curve
// from its frame-0 value to its value at the last frame and stays there afterwards. Parameters: 0 frames (20),
// 1, 2 outer centre (screen centre), 3, 4 outer radii (100, 100), 5, 6 inner centre (screen centre), 7, 8 inner
// radii (50, 50), 9-11 red, green, blue (128 each), 12 opacity % (100), all at the last frame; 13, 14 and
// 15, 16 the centres at frame 0 (= 1, 2 and 5, 6), 17, 18 their curve type and period; 19, 20 and 21, 22 the
// radii at frame 0 (= 3, 4 and 7, 8), 23, 24 their curve; 25-27 colour at frame 0 (= 9-11), 28, 29 its curve;
// 30 opacity at frame 0 (= 12), 31, 32 its curve.
#pragma once

#include "effects/library/CEffectGeoCurved.h"

namespace tsumugi {

class CEffectGeoTorus : public CEffectGeoCurved {
 public:
  static constexpr int32_t kNumber = 89;

  explicit CEffectGeoTorus(CAllEffect* owner) : CEffectGeoTorus(owner, kNumber) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

 protected:
  CEffectGeoTorus(CAllEffect* owner, int32_t number)
      : CEffectGeoCurved(owner, number, {{1, 2, 5, 6}, {3, 4, 7, 8}, {9, 10, 11}, {12}}) {}
};

}  // namespace tsumugi
