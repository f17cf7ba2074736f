// The base of the layer effects that draw their layer's picture themselves,
// so that the layer's own put is skipped, and keep in a memo what they drew
// last, so that they can tell the effect manager when a frame would draw the
// same again (DrawsAsBefore).
#pragma once

#include "effects/CCommonEffect.h"
#include "effects/library/CLayerDrawMemo.h"

namespace tsumugi {

class CSelfDrawnEffect : public CCommonEffect {
 public:
  using CCommonEffect::CCommonEffect;
  int IsPicturePrint(CLayerRecord&, int32_t) override { return 0; }

 protected:
  CLayerDrawMemo drawn_;
};

}  // namespace tsumugi
