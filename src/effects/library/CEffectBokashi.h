// Effect 77: a box blur of a picture that covers the whole screen, its kernel following a curve.
#pragma once

#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/library/CBlurResultCache.h"

namespace tsumugi {

class CEffectBokashi : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 77;

  explicit CEffectBokashi(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

 private:
  std::vector<uint64_t> sums_;
  std::vector<int32_t> starts_;
  CBlurResultCache kept_;
};

}  // namespace tsumugi
