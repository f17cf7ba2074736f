// The empty effect (number 1).
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

// Effect 1: the empty effect; Start accepts and changes nothing.
class CEffectMae : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 1;

  explicit CEffectMae(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
