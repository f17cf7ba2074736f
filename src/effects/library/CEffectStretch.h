// Effect 36: the whole screen-sized picture shown shrunk into a rectangle that grows to fill the screen along a
// curve. Words: 0 frames (20), 1 x (screen width / 4) held to 0..width - 1, 2 y (height / 4) held to
// 0..height - 1, 3 width (screen width - 2x) cut to the screen, at least 1, 4 height likewise, 5, 6 curve type
// and period. Its End asks for a full redraw.
#pragma once

#include <vector>

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectStretch : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 36;

  explicit CEffectStretch(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;

 private:
  // Source column of every output column, one entry per screen column.
  std::vector<int32_t> columns_;
};

}  // namespace tsumugi
