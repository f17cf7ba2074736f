// Effect 129: blends the scene towards its greyscale. Words: 0 frames (20), 1 curve type, 2 period, 3 to-percent
// (100), 4 from-percent (0).
#pragma once

#include "effects/CScreenFilterEffect.h"

namespace tsumugi {

class CEffectLayerGrey : public CScreenFilterEffect {
 public:
  static constexpr int32_t kNumber = 129;

  explicit CEffectLayerGrey(CAllEffect* owner) : CEffectLayerGrey(owner, kNumber) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  // Each pixel from itself alone.
  int DrawsClipped(CLayerRecord&, int32_t) override { return 1; }

 protected:
  // For the tinted form of the effect, which stores its tint after these words.
  CEffectLayerGrey(CAllEffect* owner, int32_t number) : CScreenFilterEffect(owner), number_(number) {}
  bool FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) override;

 private:
  int32_t number_;
};

}  // namespace tsumugi
