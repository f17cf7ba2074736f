// Effect 83: two translucent sheets of water washing up a beach to the left of
// a shoreline on the layer's picture and drawing back, each with a wavy front;
// one sheet tints the sand lightly, both together more strongly. The wave and
// reach phases belong to the shared object; the row spans are built in the
// manager's scratch buffer each frame.
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectBeach : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 83;

  // Draws the six wave phases and the two reach phases.
  explicit CEffectBeach(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

  int32_t wavePhase[6] = {};   // 1/8192 of a turn
  int32_t reachPhase[2] = {};  // 1/2048 of a cycle
};

}  // namespace tsumugi
