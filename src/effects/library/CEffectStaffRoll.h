// Effect 80: rolling credits: one or more stacked pictures moved by the layer's move, each screen row drawn at the
// opacity of a fade profile over the screen height.
#pragma once

#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectStaffRoll : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 80;

  explicit CEffectStaffRoll(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

 private:
  void BuildTable(const CLayerRecord& record);
  std::vector<int32_t> rowOpacity_;
};

}  // namespace tsumugi
