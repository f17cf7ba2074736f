#include "modes/minigames/CMiniGameChange.h"

#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

int CMiniGameChange::Init() {
  for (int32_t i = 0; i < kCells; ++i) pieces[i] = i;
  for (int32_t k = 0; k < kCells; ++k) {
    const int32_t column = Random() % kSide;
    const int32_t row = Random() % kSide;
    const int32_t t = pieces[k];
    pieces[k] = pieces[column + kSide * row];
    pieces[column + kSide * row] = t;
  }
  cleared = 0;
  held = -1;
  RequestFullRedraw();
  return -1;
}

int CMiniGameChange::Calcu() {
  if (cleared) return -1;
  const int32_t x = MouseX();
  const int32_t y = MouseY();
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  if (!LeftClicked() || x < 0 || y < 0 || cw <= 0 || ch <= 0) return -1;
  const int32_t column = x / cw;
  const int32_t row = y / ch;
  if (column >= kSide || row >= kSide) return -1;
  const int32_t cell = column + kSide * row;
  const int32_t taken = pieces[cell];
  pieces[cell] = held;
  held = taken;
  if (held == -1) {
    bool home = true;
    for (int32_t i = 0; i < kCells && home; ++i) home = pieces[i] == i;
    if (home) cleared = 1;
  }
  RequestSound(cleared ? kSoundClear : pieces[cell] == cell ? kSoundGood : kSoundClick);
  // A piece taken or put down changes the cell and the hand: drawn whole.
  RequestFullRedraw();
  return -1;
}

void CMiniGameChange::DrawCell(int32_t cell) const {
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  const int32_t x = cell % kSide * cw;
  const int32_t y = cell / kSide * ch;
  const int32_t piece = pieces[cell];
  if (piece == -1) {
    BoxFill(x, y, cw, ch, 0, 64, 128);
  } else if (first_) {
    first_->Put(x, y, piece % kSide * cw, piece / kSide * ch, cw, ch, 0);
  }
  AddDirtyRect(x, y, cw, ch);
}

// The cells a held piece drawn with its top-left at (x, y) covers, as a mask
// of bits by cell.
uint32_t CMiniGameChange::CellsUnder(int32_t x, int32_t y) const {
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  if (cw <= 0 || ch <= 0) return 0;
  uint32_t mask = 0;
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const int32_t cx = cell % kSide * cw;
    const int32_t cy = cell / kSide * ch;
    if (x < cx + cw && cx < x + cw && y < cy + ch && cy < y + ch) mask |= 1u << cell;
  }
  return mask;
}

int CMiniGameChange::Print() {
  if (cleared) {
    RequestFullRedraw();
    PutFirstPicture();
    return -1;
  }
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  // The held piece follows the pointer, drawn over the cells at its centre.
  const int32_t heldX = MouseX() - cw / 2;
  const int32_t heldY = MouseY() - ch / 2;
  if (FullRedrawPending()) {
    for (int32_t cell = 0; cell < kCells; ++cell) DrawCell(cell);
  } else if (held != -1 && (heldX != drawnHeldX || heldY != drawnHeldY)) {
    // The cells under the piece's last place and its new one, drawn again
    // whole, then the piece over them.
    const uint32_t under = CellsUnder(drawnHeldX, drawnHeldY) | CellsUnder(heldX, heldY);
    for (int32_t cell = 0; cell < kCells; ++cell) {
      if (under & (1u << cell)) DrawCell(cell);
    }
  } else {
    return -1;
  }
  drawnHeldX = heldX;
  drawnHeldY = heldY;
  if (held != -1 && first_) first_->TransPut0(heldX, heldY, held % kSide * cw, held / kSide * ch, cw, ch, 50);
  return -1;
}

}  // namespace tsumugi
