// Effect 40: a cross-fade from the layer's picture to another layer's picture of the same size. Words: 0
// frames (20), 1 second layer (required), 2 to % (100), 3 from % (word 2), 4 mix curve type (0), 5 mix period
// (0), 6 opacity curve type (0), 7 opacity period (0); 8 the second layer as started (word 1 may later hold a
// weight).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectChange : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 40;

  explicit CEffectChange(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
