// Effect 101: a cross-fade from FROM to TO in which both pictures are sampled
// through a displacement map on a third layer (blue moves along x, green along
// y, 128 standing still); the displacement is strongest half way.
//
// Effect area: word 0 frames, 1 TO layer, 2 map layer (all three required),
// 3 curve type (0), 4 curve period (0), 5 nonzero: FROM is the saved screen
// (0), 6 nonzero: TO is the saved screen (0), 7 nonzero: the cross-fade jumps
// at half way (0), 8 to-percent (100), 9 from-percent (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectMoveMaskWipe : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 101;

  explicit CEffectMoveMaskWipe(CAllEffect* owner) : CCommonEffect(owner) {}

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
