// Effect 115: the ellipse of effect 87 added to the screen with saturation.
#pragma once

#include "effects/library/CEffectGeoCircle.h"

namespace tsumugi {

class CEffectGeoCircleAdd : public CEffectGeoCircle {
 public:
  static constexpr int32_t kNumber = 115;

  explicit CEffectGeoCircleAdd(CAllEffect* owner) : CEffectGeoCircle(owner, kNumber) {}
};

}  // namespace tsumugi
