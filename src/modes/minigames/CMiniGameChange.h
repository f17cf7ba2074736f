// The swap puzzle (type 1): the first picture cut into a 4 x 4 grid of shuffled
// pieces, rearranged through the player's hand. A click takes the piece of a
// cell into the hand and puts the held piece (if any) there; with the hand
// empty and every piece home the game is cleared.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CMiniGameChange : public CMiniGameBase {
 public:
  static constexpr int32_t kSide = 4;
  static constexpr int32_t kCells = kSide * kSide;

  using CMiniGameBase::CMiniGameBase;

  int Init() override;
  int Calcu() override;
  int Print() override;

  int32_t held = -1;
  int32_t pieces[kCells] = {};  // -1 for the empty cell

 private:
  void DrawCell(int32_t cell) const;
  uint32_t CellsUnder(int32_t x, int32_t y) const;

  // Where the held piece was drawn last (its top-left).
  int32_t drawnHeldX = 0;
  int32_t drawnHeldY = 0;
};

}  // namespace tsumugi
