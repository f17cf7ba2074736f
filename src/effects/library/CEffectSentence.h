// Effect 133: a picture of text cells revealed cell by cell, lines top to bottom or columns right to left, the cell
// being written appearing by one of several modes.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectSentence : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 133;

  explicit CEffectSentence(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
