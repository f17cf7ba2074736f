// Effect 111: up to 40 fish (cells of the layer's own picture) swimming left
// and right in a rectangle, turning at its sides and now and then at random,
// drifting up or down a little when they turn. Endless; the fish live in the
// record and travel with a saved game. Words: 0 stored as 999999, 1 fish (1,
// at most 40), 2 cell width (32), 3 cell height (32), 4..7 area x, y, width,
// height (the screen), 8 kinds (1), 9 animation rows (1), 10 frames per row
// (1), 11 smallest speed (1), 12 largest speed (3, at least word 11), 13 turn
// chance in 1/10000 (100), 14 and 15 stored; from word 16 four words per
// fish: x, y, velocity x, animation counter. Kind k uses sheet columns 2k
// (facing left) and 2k + 1 (facing right).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectFish : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 111;
  static constexpr int32_t kEndless = 999999;
  static constexpr int32_t kMaxFish = 40;
  static constexpr int32_t kFirstFish = 16;
  static constexpr int32_t kFishWords = 4;

  explicit CEffectFish(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
