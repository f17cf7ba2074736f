// Effect 33: blends the scene with its emboss (each pixel against its right-hand neighbour). Words: 0 frames
// (20), 1 curve type, 2 to-percent (100), 3 from-percent (0), 4 period.
#pragma once

#include "effects/CScreenFilterEffect.h"

namespace tsumugi {

class CEffectReleaf : public CScreenFilterEffect {
 public:
  static constexpr int32_t kNumber = 33;

  explicit CEffectReleaf(CAllEffect* owner) : CScreenFilterEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

 protected:
  bool FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) override;
};

}  // namespace tsumugi
