/*
 * Turns clicks on an 8 by 8 grid into toggles of a cross of cells and draws each cell from one of
 * two pictures. Calcu leaves the clicked cell in lastColumn and lastRow, and Print reads them to
 * redraw just that area. Print therefore has to run after each Calcu, because the next Calcu
 * overwrites them.
 */
#include "modes/minigames/CMiniGameCross.h"

#include <cstdlib>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

void CMiniGameCross::Flip(int32_t column, int32_t row) {
  constexpr int32_t kSteps[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& s : kSteps) {
    const int32_t c = column + s[0];
    const int32_t r = row + s[1];
    if (c >= 0 && c < kSide && r >= 0 && r < kSide) cells[c + kSide * r] ^= 1;
  }
}

// Starting from a uniform grid and using only Flip keeps the deal solvable: a flip undoes itself,
// so the same clicks in any order lead back.
int CMiniGameCross::Init() {
  for (int32_t& c : cells) c = 0;
  for (int32_t k = 0; k < 12; ++k) {
    const int32_t column = Random() % kSide;
    const int32_t row = Random() % kSide;
    Flip(column, row);
  }
  cleared = 0;
  lastColumn = lastRow = -1;
  RequestFullRedraw();
  return -1;
}

int CMiniGameCross::Calcu() {
  if (cleared) return -1;
  // Being two away from column 0 and row 0, -2 makes Print skip every cell when no click lands.
  lastColumn = lastRow = -2;
  const int32_t x = MouseX();
  const int32_t y = MouseY();
  if (!LeftClicked() || x < 0 || y < 0) return -1;
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  if (cw > 0 && ch > 0 && x / cw < kSide && y / ch < kSide) {
    const int32_t column = x / cw;
    const int32_t row = y / ch;
    Flip(column, row);
    lastColumn = column;
    lastRow = row;
    const int32_t value = cells[column + kSide * row];
    bool same = true;
    for (int32_t i = 0; i < kCells && same; ++i) same = cells[i] == value;
    if (same) cleared = 1;
  }
  RequestSound(cleared ? kSoundClear : kSoundClick);
  return -1;
}

int CMiniGameCross::Print() {
  if (cleared) {
    RequestFullRedraw();
    CPicture* shown = cells[0] == 1 ? second_ : first_;
    if (shown) shown->PutAll(0, 0, 0);
    return -1;
  }
  const bool whole = FullRedrawPending();
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  for (int32_t row = 0; row < kSide; ++row) {
    for (int32_t column = 0; column < kSide; ++column) {
      // The 3 by 3 block around the click holds the whole cross; its corners are redrawn
      // unchanged.
      if (!whole && (std::abs(column - lastColumn) >= 2 || std::abs(row - lastRow) >= 2)) continue;
      const int32_t x = column * cw;
      const int32_t y = row * ch;
      CPicture* picture = cells[column + kSide * row] ? second_ : first_;
      if (picture) picture->Put(x, y, x, y, cw, ch, 0);
      AddDirtyRect(x, y, cw, ch);
    }
  }
  return -1;
}

}  // namespace tsumugi
