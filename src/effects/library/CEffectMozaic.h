// Effect 43: a shimmering mosaic of a screen region, its sample points drawn anew every frame. Words: 0 frames
// (10000), 1 block width (16), 2 block height (16), 3-6 region x, y, w, h (the screen unless all four are given).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectMozaic : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 43;

  explicit CEffectMozaic(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
