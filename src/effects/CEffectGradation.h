// Effect 50: adds a vertical colour gradient to a band of rows, each of its six end colours curved from its
// start value. Words: 0 frames (20); 1-3 top and 4-6 bottom colour at the end (0 and 255); 7 curve type; 8
// period; 9-11 top and 12-14 bottom at the start (0); 15 first row (0); 16 rows (the screen height).
#pragma once

#include "effects/CScreenFilterEffect.h"

namespace tsumugi {

class CEffectGradation : public CScreenFilterEffect {
 public:
  static constexpr int32_t kNumber = 50;

  explicit CEffectGradation(CAllEffect* owner) : CScreenFilterEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

 protected:
  bool FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) override;
};

}  // namespace tsumugi
