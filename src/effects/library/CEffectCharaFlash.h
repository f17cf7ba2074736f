// Effect 90: the layer's picture alternating with a solid silhouette of one colour. Words: 0 frames (20),
// 1 red (255), 2 green (word 1), 3 blue (word 2), 4 lit frames (1), 5 dark frames (1); lit and dark at least 1.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCharaFlash : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 90;

  explicit CEffectCharaFlash(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
