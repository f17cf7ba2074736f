// Effect 26: soft bright wavering borders on the left and right of the screen for flashbacks; runs until changed.
#pragma once

#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectRemember : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 26;

  explicit CEffectRemember(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

 private:
  std::vector<int32_t> left_;
  std::vector<int32_t> right_;
  int32_t tick_ = 0;
};

}  // namespace tsumugi
