// Effect 118: the window and values of effect 114, drawn as an opaque ellipse centred at (x, y) whose radii are
// the width and the height.
#pragma once

#include "effects/library/CEffectGeoBox.h"

namespace tsumugi {

class CEffectGeoBoxAdd : public CEffectGeoBox {
 public:
  static constexpr int32_t kNumber = 118;

  explicit CEffectGeoBoxAdd(CAllEffect* owner) : CEffectGeoBox(owner, kNumber) {}
};

}  // namespace tsumugi
