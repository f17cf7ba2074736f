// Effect 24: the rows below a horizon replaced by wavering, mirrored copies of
// the rows above it, so the scene is seen reflected in rippling water.
// Parameters: 0 kept (20), 1 horizon row (screen height / 2), 2 kept (100), 3 kept (0).
#pragma once

#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectWater : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 24;
  static constexpr int32_t kTotal = 99999;

  explicit CEffectWater(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // The wave's clock, shared by every layer running the effect.
  int32_t counter = 0;

 private:
  // Source row of every screen row, rebuilt on each print.
  std::vector<int32_t> rows_;
};

}  // namespace tsumugi
