#include "modes/minigames/CMiniGameChange.h"

#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"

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
  return -1;
}

int CMiniGameChange::Print() {
  RequestFullRedraw();
  if (cleared) {
    PutFirstPicture();
    return -1;
  }
  const int32_t cw = ScreenWidth() / kSide;
  const int32_t ch = ScreenHeight() / kSide;
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const int32_t x = cell % kSide * cw;
    const int32_t y = cell / kSide * ch;
    const int32_t piece = pieces[cell];
    if (piece == -1) {
      BoxFill(x, y, cw, ch, 0, 64, 128);
    } else if (first_) {
      first_->Put(x, y, piece % kSide * cw, piece / kSide * ch, cw, ch, 0);
    }
  }
  if (held != -1 && first_) {
    first_->TransPut0(MouseX() - cw / 2, MouseY() - ch / 2, held % kSide * cw, held / kSide * ch, cw, ch, 50);
  }
  return -1;
}

}  // namespace tsumugi
