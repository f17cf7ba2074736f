// Effect 15: slanted shafts of light fanning down over the upper half of the
// screen from just beyond a top corner, each a 48-pixel band added to the
// screen, brightening over the layer's total frames and now and then going
// dark for a frame or two. The shaft table belongs to the shared object.
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectSan : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 15;
  static constexpr int32_t kShaftCount = 7;  // built
  static constexpr int32_t kDrawnShafts = 5;  // drawn

  struct SShaft {
    int32_t on;
    int32_t timer;       // frames until the on flag toggles
    int32_t x;           // left edge on the top row, 1/256 pixel
    int32_t slope;       // 1/256 pixel of x per row
    int32_t brightness;  // base level, 1/256 grey level
  };

  explicit CEffectSan(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  SShaft shafts[kShaftCount] = {};

 private:
  void Build(CLayerRecord& record);
};

}  // namespace tsumugi
