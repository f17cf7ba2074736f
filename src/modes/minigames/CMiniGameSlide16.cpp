/*
 * Holds the puzzle as one array, pieces, giving the piece that lies on each cell; it is solved
 * when each entry equals its index. Calcu turns a click into a line, shifts it and records it in
 * lastLine, and Print redraws just that line unless a full redraw is pending.
 */
#include "modes/minigames/CMiniGameSlide16.h"

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {
namespace {

struct SLine {
  int32_t column, row, stepColumn, stepRow;
};

// Columns 1 and 2 down and up, rows 1 and 2 right and left.
constexpr SLine kLineTable[CMiniGameSlide16::kLines] = {
    {1, 0, 0, 1}, {2, 0, 0, 1}, {1, 3, 0, -1}, {2, 3, 0, -1},
    {0, 1, 1, 0}, {0, 2, 1, 0}, {3, 1, -1, 0}, {3, 2, -1, 0},
};

}  // namespace

void CMiniGameSlide16::LineCells(int32_t line, int32_t* cells) {
  const SLine& l = kLineTable[line];
  for (int32_t k = 0; k < kSide; ++k) cells[k] = l.column + k * l.stepColumn + kSide * (l.row + k * l.stepRow);
}

int32_t CMiniGameSlide16::LineStartingAt(int32_t cell) {
  for (int32_t n = 0; n < kLines; ++n) {
    if (kLineTable[n].column + kSide * kLineTable[n].row == cell) return n;
  }
  return -1;
}

void CMiniGameSlide16::Shift(int32_t line) {
  int32_t c[kSide];
  LineCells(line, c);
  const int32_t last = pieces[c[3]];
  pieces[c[3]] = pieces[c[2]];
  pieces[c[2]] = pieces[c[1]];
  pieces[c[1]] = pieces[c[0]];
  pieces[c[0]] = last;
}

int CMiniGameSlide16::Init() {
  for (int32_t i = 0; i < kCells; ++i) pieces[i] = i;
  // Mixing by real shifts keeps the puzzle solvable, since each line has an opposite that undoes
  // it. A shift is a cycle of four, an odd permutation, so an odd number of them can never end at
  // the solved order; an even number could.
  for (int32_t k = 0; k < 13; ++k) Shift(Random() % kLines);
  cleared = 0;
  lastLine = -1;
  RequestFullRedraw();
  return -1;
}

int CMiniGameSlide16::Calcu() {
  if (cleared) return -1;
  // Cleared at each frame, so Print does not draw an old shift again.
  lastLine = -1;
  const int32_t x = MouseX();
  const int32_t y = MouseY();
  // A negative coordinate must stop here: -5 / 160 is 0 and would count as the first column.
  if (!LeftClicked() || x < 0 || y < 0) return -1;
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  // When the width is not a multiple of 4, the leftover pixels divide to column 4: at 642, x 641 /
  // 160.
  if (cw > 0 && ch > 0 && x / cw < kSide && y / ch < kSide) {
    const int32_t line = LineStartingAt(x / cw + kSide * (y / ch));
    if (line >= 0) {
      Shift(line);
      lastLine = line;
      bool home = true;
      for (int32_t i = 0; i < kCells && home; ++i) home = pieces[i] == i;
      if (home) cleared = 1;
    }
  }
  RequestSound(cleared ? kSoundClear : kSoundClick);
  return -1;
}

int CMiniGameSlide16::Print() {
  if (cleared) {
    RequestFullRedraw();
    PutFirstPicture();
    return -1;
  }
  int32_t cells[kCells];
  int32_t count = 0;
  if (FullRedrawPending()) {
    for (int32_t i = 0; i < kCells; ++i) cells[count++] = i;
  } else if (lastLine >= 0) {
    LineCells(lastLine, cells);
    count = kSide;
  }
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  for (int32_t k = 0; k < count; ++k) {
    const int32_t cell = cells[k];
    const int32_t x = cell % kSide * cw;
    const int32_t y = cell / kSide * ch;
    // The cell gives the place on the screen, the piece number the part of the picture.
    if (first_) first_->Put(x, y, pieces[cell] % kSide * cw, pieces[cell] / kSide * ch, cw, ch, 0);
    AddDirtyRect(x, y, cw, ch);
  }
  return -1;
}

}  // namespace tsumugi
