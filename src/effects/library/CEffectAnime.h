// Effect 19: cycles through the pictures of consecutive layers, each put at its own layer's destination.
// Words: 0 frames (20), 1 cells, at least 1 (4), 2 frames per cell, at least 1 (1), 3 loop (0), 4 first layer
// and draw mode: 0 opaque, 1 keyed, any other translucent through the mask (12), 5 kept, 6 opacity % at the
// end (100), 7 at the start (= 6), 8, 9 curve type and period (0, 10), 10 frame loop (0), 11-16 kept.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectAnime : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 19;

  explicit CEffectAnime(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
