// Effect 126: a box blur of a picture's opaque rectangle wherever it stands, written opaque over the rectangle grown
// by the kernel.
#pragma once

#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/library/CBlurResultCache.h"

namespace tsumugi {

class CEffectBGBokashi : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 126;

  explicit CEffectBGBokashi(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;

 private:
  struct SPlan;
  // What the layer's blur reads and what fixes its result; false when the
  // layer draws no blur.
  bool Prepare(CLayerRecord& record, int32_t layer, SPlan* plan);

  std::vector<uint64_t> sums_;
  CBlurResultCache kept_;
};

}  // namespace tsumugi
