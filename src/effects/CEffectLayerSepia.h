// Effect 128: blends the scene towards a tinted greyscale. Words as effect 129, then 5-7 the tint red, green,
// blue (107, 74, 43).
#pragma once

#include "effects/CEffectLayerGrey.h"

namespace tsumugi {

class CEffectLayerSepia : public CEffectLayerGrey {
 public:
  static constexpr int32_t kNumber = 128;

  explicit CEffectLayerSepia(CAllEffect* owner) : CEffectLayerGrey(owner, kNumber) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;

 protected:
  bool FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) override;
};

}  // namespace tsumugi
