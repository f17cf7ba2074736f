// Effect 114: a box whose size, colour and position run linearly from their start to their end values inside
// a time window. Parameters: 0 frames (20), 1 frames before the box first shows (0), 2 frames before the end at
// which it goes (0), 3, 4 width, height at the start (100, 100), 5, 6 at the end (= 3, 4), 7-9 red, green, blue
// at the start (128 each), 10-12 at the end (= 7-9), 13, 14 x, y at the start (screen centre), 15, 16 at the
// end (= 13, 14); 17-23 kept. The box's top-left corner stands at (x, y).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectGeoBox : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 114;

  explicit CEffectGeoBox(CAllEffect* owner) : CEffectGeoBox(owner, kNumber) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

 protected:
  CEffectGeoBox(CAllEffect* owner, int32_t number) : CCommonEffect(owner), number_(number) {}

 private:
  int32_t number_;
};

}  // namespace tsumugi
