// Effect 96: the layer's picture drawn through its mask and tinted toward a
// vertical rainbow (red, yellow, green, cyan, blue, magenta, red over the
// screen height) that scrolls every frame. The tint follows a curve between
// two percents.
//
// Record words 0..8: 0 frames (20), 1 tint percent at the end (100), 2 tint
// percent at the start (word 1), 3 curve type (0), 4 curve period (0), 5 kept
// (0), 6 scroll in rows per frame, positive downwards (1), 7 kept (1), 8 kept.
// The scroll and the row colours belong to the shared object: layers running
// the effect share one rainbow.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectRainbow : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 96;
  static constexpr int32_t kWords = 9;

  explicit CEffectRainbow(CAllEffect* owner);

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Reset(int32_t value, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  int32_t Scroll() const { return scroll_; }
  // The colour (0x00RRGGBB) of each screen row as last built.
  const std::vector<int32_t>& RowColours() const { return table_; }

 private:
  std::vector<int32_t> table_;
  int32_t scroll_ = 0;
};

}  // namespace tsumugi
