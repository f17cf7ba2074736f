// Effect 86: the layer's picture is cut along a straight line through a centre
// point, and one or both halves slide along the cut while their opacity
// changes. The parameters live in the layer record; the shared object keeps
// only the table of cut columns, one per picture row.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectZantetsu : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 86;
  static constexpr int32_t kParamCount = 13;

  explicit CEffectZantetsu(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // Cut column of each picture row, as last filled.
  const std::vector<int32_t>& CutTable() const { return cut_; }

 private:
  // The table holds at least `rows` entries (the screen height at first).
  void MakeCutTable(int32_t rows);
  std::vector<int32_t> cut_;
};

}  // namespace tsumugi
