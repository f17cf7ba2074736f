// Effect 127: the layer's picture drawn blended towards a tinted greyscale. Words as effect 124, then 5-7
// the tint red, green, blue (107, 74, 43).
#pragma once

#include "effects/CCommonEffect.h"
#include "effects/library/CLayerDrawMemo.h"

namespace tsumugi {

class CEffectCharaSepia : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 127;

  explicit CEffectCharaSepia(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;

 private:
  CLayerDrawMemo drawn_;
};

}  // namespace tsumugi
