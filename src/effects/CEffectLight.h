// Effect 20: adds a colour to every channel of the scene, rising from 0 to words 1-3 (64, word 1, word 2) along
// the curve of words 4, 5; negative values darken.
#pragma once

#include "effects/CScreenFilterEffect.h"

namespace tsumugi {

class CEffectLight : public CScreenFilterEffect {
 public:
  static constexpr int32_t kNumber = 20;

  explicit CEffectLight(CAllEffect* owner) : CScreenFilterEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

 protected:
  bool FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) override;
};

}  // namespace tsumugi
