// Effect 77: a box blur of a picture that covers the whole screen, its kernel following a curve.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/library/CBlurResultCache.h"

namespace tsumugi {

class CPicture;

class CEffectBokashi : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 77;

  explicit CEffectBokashi(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;

 private:
  struct SPlan {
    CPicture* picture = nullptr;
    int32_t u = 1, v = 1;
    int64_t ox = 0, oy = 0;
    CBlurResultCache::SInput input;
    std::vector<int64_t> key;
  };
  // What the blur reads and what fixes its result; false when the layer draws
  // no blur (plain is then set when it puts its picture as it is).
  bool Prepare(CLayerRecord& record, int32_t layer, SPlan* plan, bool* plain);

  std::vector<uint64_t> sums_;
  std::vector<int32_t> starts_;
  // A row's windows scaled, each once, before they are spread over the row.
  std::vector<uint32_t> scaled_;
  CBlurResultCache kept_;
};

}  // namespace tsumugi
