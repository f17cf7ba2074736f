// Effect 73: captures the screen as drawn so far into the saved screen on every
// frame (layers above this one are not in the copy). Words 0..15 are the
// parameters, word 0 the frames (20), absent words 0. Its construction creates
// the saved screen and its destruction frees it.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectGet : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 73;

  explicit CEffectGet(CAllEffect* owner);
  ~CEffectGet() override;

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
