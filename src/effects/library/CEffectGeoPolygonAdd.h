// Effect 117: the same whole-screen colour as effect 88.
#pragma once

#include "effects/library/CEffectGeoPolygon.h"

namespace tsumugi {

class CEffectGeoPolygonAdd : public CEffectGeoPolygon {
 public:
  static constexpr int32_t kNumber = 117;

  explicit CEffectGeoPolygonAdd(CAllEffect* owner) : CEffectGeoPolygon(owner, kNumber) {}
};

}  // namespace tsumugi
