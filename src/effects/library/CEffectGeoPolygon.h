// Effect 88: fills the whole screen with one colour every frame, running without end. Parameters: 0 red (0),
// 1 green (= 0), 2 blue (= 1); each taken as its low byte.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectGeoPolygon : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 88;

  explicit CEffectGeoPolygon(CAllEffect* owner) : CEffectGeoPolygon(owner, kNumber) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

 protected:
  CEffectGeoPolygon(CAllEffect* owner, int32_t number) : CCommonEffect(owner), number_(number) {}

 private:
  int32_t number_;
};

}  // namespace tsumugi
