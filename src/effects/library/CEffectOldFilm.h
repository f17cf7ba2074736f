// Effect 55: old-film scratches: vertical lines wandering over a region and flickering. Words: 0 as given, 1-4
// region, 5 lines (3, at most 10), 6 line width (1, 1..4), 7-9 colour (128), 10 lifetime (200), 11 lifetime spread %
// (80), 12 chance to draw % (30); from word 16 four words per line: x in 1/256 pixel, velocity, velocity timer,
// lifetime.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectOldFilm : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 55;

  explicit CEffectOldFilm(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
