// Effect 136: a masked picture shown only on one side of a moving cut line or inside a band, tinted and translucent,
// with a glowing edge.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectTaClip : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 136;

  explicit CEffectTaClip(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
