// Effect 63: steps through the cells of a sprite sheet (the layer's picture, read row by row) while moving it.
// Words: 0 frames (20), 1, 2 cell width and height (64, 64), 3 frames per cell (1), 4, 5 position at the end
// (0, 0), 6, 7 at the start (= 4, 5), 8 draw mode: 0 opaque, 2 translucent, other keyed (0), 9 cells in the loop,
// 0 all (0), 10 opacity % at the end (100), 11 at the start (100), 12, 13 read only by the stillness test (0, 0),
// 14 frame loop length, 0 none (0), 15 kept.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectKomaAnime : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 63;

  explicit CEffectKomaAnime(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  int IsMoving(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
