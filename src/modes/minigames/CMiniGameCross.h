// The cross-flip puzzle (type 3): an 8 x 8 mosaic of the first and second
// pictures. A click flips the clicked cell and its four neighbours between the
// two pictures; a mosaic all of one picture clears the game.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CMiniGameCross : public CMiniGameBase {
 public:
  static constexpr int32_t kSide = 8;
  static constexpr int32_t kCells = kSide * kSide;

  using CMiniGameBase::CMiniGameBase;

  int Init() override;
  int Calcu() override;
  int Print() override;

  // Toggles the cell and each orthogonal neighbour inside the grid.
  void Flip(int32_t column, int32_t row);

  int32_t lastColumn = -1;
  int32_t lastRow = -1;
  int32_t cells[kCells] = {};  // 0 first picture, 1 second picture
};

}  // namespace tsumugi
