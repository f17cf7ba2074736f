// The ring-shift puzzle (type 4): a 4 x 4 grid of the first picture whose two
// middle columns and two middle rows shift like rings, by a click on a line's
// first cell (the edge cell it starts from). Every piece home clears the game.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CMiniGameSlide16 : public CMiniGameBase {
 public:
  static constexpr int32_t kSide = 4;
  static constexpr int32_t kCells = kSide * kSide;
  static constexpr int32_t kLines = 8;

  using CMiniGameBase::CMiniGameBase;

  int Init() override;
  int Calcu() override;
  int Print() override;

  // Line n moves one step: its last cell takes the piece before it, and so on,
  // its first cell the old piece of the last.
  void Shift(int32_t line);
  // The four cells of line n, first cell first.
  static void LineCells(int32_t line, int32_t* cells);
  // The line that starts at the cell, -1 for none.
  static int32_t LineStartingAt(int32_t cell);

  int32_t lastLine = -1;
  int32_t pieces[kCells] = {};
};

}  // namespace tsumugi
