// Effect 31: a contrast sweep around mid grey from the picture (0 %) through flat grey (50 %) to its negative
// (100 %). Words: 0 frames (20), 1 curve type, 2 period, 3 to-percent (100), 4 from-percent (0).
#pragma once

#include "effects/CScreenFilterEffect.h"

namespace tsumugi {

class CEffectNega : public CScreenFilterEffect {
 public:
  static constexpr int32_t kNumber = 31;

  explicit CEffectNega(CAllEffect* owner) : CScreenFilterEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  // Each pixel from itself alone.
  int DrawsClipped(CLayerRecord&, int32_t) override { return 1; }

 protected:
  bool FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) override;
};

}  // namespace tsumugi
