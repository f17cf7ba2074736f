// Effect 39: the layer's picture tiled over the screen and sliding by a speed per frame; ends at its total unless it
// loops. Words: 0 frames (20), 1 x speed (32), 2 y speed (0), 3 loop (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectScroll : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 39;

  explicit CEffectScroll(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
