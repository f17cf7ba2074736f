// Effect 94: the tiled scroll whose offsets accumulate frame step by frame step, so an advance by several frames
// moves as far. Words: 0 as given (0), 1 x speed (32), 2 y speed (0), 3 loop (1); 12 last frame seen, 13 last step,
// 14 x offset, 15 y offset.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectPoleScroll : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 94;

  explicit CEffectPoleScroll(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
