// Effect 116: the ring of effect 89 added to the screen with saturation.
#pragma once

#include "effects/library/CEffectGeoTorus.h"

namespace tsumugi {

class CEffectGeoTorusAdd : public CEffectGeoTorus {
 public:
  static constexpr int32_t kNumber = 116;

  explicit CEffectGeoTorusAdd(CAllEffect* owner) : CEffectGeoTorus(owner, kNumber) {}
};

}  // namespace tsumugi
