// Effect 18: the finished screen shaken. Words: 0 frames (20), 1 direction (0 horizontal, else vertical), 2
// loop (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectShake : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 18;

  explicit CEffectShake(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
