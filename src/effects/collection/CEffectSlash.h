// Effect 76: the layer's full-screen picture is stretched along one axis toward
// one edge while a box blur of growing width smears it along that axis, giving
// a slashing streak. It draws the whole screen itself from the parameters in
// the layer record; the shared object keeps only its work buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectSlash : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 76;
  static constexpr int32_t kParamCount = 6;

  explicit CEffectSlash(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

 private:
  // Running channel sums of every column, or the column map.
  std::vector<uint32_t> work_;
};

}  // namespace tsumugi
