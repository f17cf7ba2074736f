// Skewer tile pairing (type 9): two matching tiles on one row or column, or
// touching diagonally, go together with every tile between them, provided the
// segment between them is filled with tiles. After a removal the tiles fall,
// rows close up to the left when a column has emptied, and kinds left with a
// single tile get one of the just-removed tiles of their kind back, dropped in
// from the top. An empty board clears the game; no removable pair ends it.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameMahjongCommon.h"

namespace tsumugi {

class CMiniGameKushi : public CMiniGameMahjongCommon {
 public:
  enum EState { kRemove = 3, kFall = 4, kSlide = 6, kRedealFall = 7 };
  static constexpr int32_t kListSize = 20;
  static constexpr int32_t kRemoveDuration = 25;

  using CMiniGameMahjongCommon::CMiniGameMahjongCommon;

  int Init() override;
  int Calcu() override;
  int Print() override;

  // Cells a and b hold tiles of one kind on one row or column, or diagonally
  // touching, and every cell from a to b holds a tile.
  bool CanSkewer(int32_t a, int32_t b) const;
  // The kinds left with one tile on the board each get the first removed tile
  // of their kind into the deal-back list.
  void CollectRedeal();
  // The listed tiles into row 0 of random free columns (one draw each); those
  // without a free column stay listed for the next wave.
  void PlaceRedeal();

  int32_t redeal[kListSize] = {};
  int32_t removed[kListSize] = {};
  int32_t removeCounter = 0;
  int32_t removeDuration = kRemoveDuration;
  int32_t removedCount = 0;
  int32_t redealFallSpeed = 0;
  int32_t redealCount = 0;

 protected:
  bool CanRemove(int32_t a, int32_t b) override { return CanSkewer(a, b); }
  int32_t PartnerCell() const override { return Cell(18, 1); }
  void StartRemoval(int32_t b) override;

 private:
  void EndRemoval();
  void EndFall();
  void CheckRedeal();
  void PrintRemoval() const;
};

}  // namespace tsumugi
