/*
 * Keeps all pieces in one array that Calcu moves and Print shows. Init ties the first nine to the
 * target cells, makes the rest decoys and launches them all. Calcu moves the drifting pieces first
 * and then handles a click, which catches a piece or passes the held one to Drop. Print lists what
 * is visible and, unless a full redraw is pending, compares that with the list of the last frame
 * to redraw just the places that changed.
 */
#include "modes/minigames/CMiniGamePuzzle9.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

// Position and speed are drawn for both axes first; the side then overrides one axis, so the piece
// starts beyond that edge and heads inward. Speeds are 3 to 9 pixels a frame either way, never 0,
// so no piece hangs still.
void CMiniGamePuzzle9::Launch(int32_t k) {
  SSprite& s = sprites[k];
  const int32_t w = ScreenWidth();
  const int32_t h = ScreenHeight();
  const int32_t u = UnitX();
  const int32_t v = UnitY();
  const int32_t side = Random() % 4;
  s.x = u + Random() % std::max(1, w + 2 * u);
  s.y = v + Random() % std::max(1, h + 2 * v);
  int32_t sign = Random() % 2;
  s.speedX = (Random() % 7 + 3) * (2 * sign - 1);
  sign = Random() % 2;
  s.speedY = (Random() % 7 + 3) * (2 * sign - 1);
  switch (side) {
    case 0:
      s.y = -v;
      s.speedY = std::abs(s.speedY);
      break;
    case 1:
      // This start lies right on the limit Calcu allows; a downward speed would cross it and
      // relaunch the piece at the next frame.
      s.y = h + v;
      s.speedY = -std::abs(s.speedY);
      break;
    case 2:
      s.x = -u;
      s.speedX = std::abs(s.speedX);
      break;
    default:
      s.x = w + u;
      s.speedX = -std::abs(s.speedX);
      break;
  }
}

void CMiniGamePuzzle9::NewSource(int32_t k) {
  const int32_t u = UnitX();
  const int32_t v = UnitY();
  // Decoy parts lie between the target columns: with a unit of 80 they start at 40, 200, 360 or
  // 520, the targets at 120, 280 and 440.
  sprites[k].sourceX = u / 2 + 2 * u * (Random() % 4);
  sprites[k].sourceY = v / 2 + 2 * v * (Random() % 4);
}

int32_t CMiniGamePuzzle9::DropCell(int32_t px, int32_t py) const {
  const int32_t u2 = 2 * UnitX();
  const int32_t v2 = 2 * UnitY();
  // A screen side under 8 pixels gives a unit of 0, which must not reach the divisions below.
  if (px < 0 || py < 0 || u2 <= 0 || v2 <= 0) return -1;
  // Accepts half a unit either way round a target: with a unit of 80, px from 80 to 159 counts for
  // the target at 120.
  if (px % u2 < UnitX() || py % v2 < UnitY()) return -1;
  const int32_t column = px / u2;
  const int32_t row = py / v2;
  // The pattern goes on past the third target: px 600 with a unit of 80 gives column 3, which has
  // no cell.
  if (column > 2 || row > 2) return -1;
  return column + 3 * row;
}

int CMiniGamePuzzle9::Init() {
  for (int32_t& f : filled) f = 0;
  for (int32_t k = 0; k < kTargets; ++k) {
    SSprite& s = sprites[k];
    s.moving = 1;
    s.number = k;
    s.pictureFlag = 0;
    s.sourceX = TargetX(k);
    s.sourceY = TargetY(k);
    Launch(k);
  }
  for (int32_t k = kTargets; k < kSprites; ++k) {
    SSprite& s = sprites[k];
    s.moving = 1;
    s.number = -1;
    s.pictureFlag = 1;
    NewSource(k);
    Launch(k);
  }
  cleared = 0;
  held = -1;
  RequestFullRedraw();
  return -1;
}

int CMiniGamePuzzle9::Calcu() {
  if (cleared) return -1;
  const int32_t w = ScreenWidth();
  const int32_t h = ScreenHeight();
  const int32_t u = UnitX();
  const int32_t v = UnitY();
  for (int32_t k = 0; k < kSprites; ++k) {
    SSprite& s = sprites[k];
    if (!s.moving) continue;
    const int32_t nx = s.x + s.speedX;
    const int32_t ny = s.y + s.speedY;
    if (nx < -2 * u || nx > w + u || ny < -2 * v || ny > h + v) {
      Launch(k);
      // A piece with a cell number keeps its source, which is that cell's part of the picture.
      if (s.number == -1) NewSource(k);
    } else {
      s.x = nx;
      s.y = ny;
    }
  }
  if (!LeftClicked()) return -1;
  if (held == -1) {
    const int32_t mx = MouseX();
    const int32_t my = MouseY();
    // DrawScene draws in rising order, so the search runs backwards to catch the topmost of
    // overlapping pieces.
    for (int32_t k = kSprites - 1; k >= 0; --k) {
      SSprite& s = sprites[k];
      if (s.moving && mx >= s.x && mx < s.x + u && my >= s.y && my < s.y + v) {
        // With moving at 0 the motion loop and the drifting list both skip the piece, and its x
        // and y stay as they were.
        s.moving = 0;
        held = k;
        RequestSound(kSoundClick);
        RequestFullRedraw();
        break;
      }
    }
    return -1;
  }
  Drop();
  RequestFullRedraw();
  return -1;
}

void CMiniGamePuzzle9::Drop() {
  SSprite& s = sprites[held];
  held = -1;
  s.moving = 1;
  // The same half-unit offset as the hand has in ShownPieces, so the cell is judged from where the
  // piece is seen.
  const int32_t cell = DropCell(MouseX() - UnitX() / 2, MouseY() - UnitY() / 2);
  // No sound here. The piece drifts on from the spot where it was caught, not from the pointer.
  if (cell < 0 || filled[cell]) return;
  if (s.number != cell) {
    RequestSound(kSoundBad);
    return;
  }
  filled[cell] = 1;
  // The used piece lives on as a decoy; its pictureFlag stays, so it still shows the first
  // picture, now from a part outside the target cells.
  s.number = -1;
  NewSource(static_cast<int32_t>(&s - sprites));
  Launch(static_cast<int32_t>(&s - sprites));
  bool all = true;
  for (int32_t f : filled) all = all && f;
  if (all) cleared = 1;
  RequestSound(all ? kSoundClear : kSoundGood);
}

void CMiniGamePuzzle9::ShownPieces(SShown* shown) const {
  const int32_t u = UnitX();
  const int32_t v = UnitY();
  for (int32_t k = 0; k < kSprites; ++k) {
    const SSprite& s = sprites[k];
    shown[k] = {s.moving && (s.pictureFlag ? second_ : first_) ? 1 : 0, s.x, s.y, s.sourceX, s.sourceY, s.pictureFlag};
  }
  SShown& hand = shown[kSprites];
  hand = {};
  if (held != -1) {
    const SSprite& s = sprites[held];
    hand = {(s.pictureFlag ? second_ : first_) ? 1 : 0, MouseX() - u / 2, MouseY() - v / 2, s.sourceX, s.sourceY,
            s.pictureFlag};
  }
}

// The whole picture of the frame, drawn inside the clip window: the first
// picture, the open cells' boxes, the drifting pieces, the piece in the hand.
void CMiniGamePuzzle9::DrawScene(const SShown* shown) const {
  const int32_t u = UnitX();
  const int32_t v = UnitY();
  PutFirstPicture();
  const SClipWindow& clip = ClipWindow;
  for (int32_t cell = 0; cell < kTargets; ++cell) {
    if (filled[cell]) continue;
    // The box's part inside the clip window: the fill is even, so a part of
    // it is the same pixels as the whole.
    const int32_t x0 = std::max(TargetX(cell), clip.left);
    const int32_t y0 = std::max(TargetY(cell), clip.top);
    const int32_t x1 = std::min(TargetX(cell) + u, clip.right);
    const int32_t y1 = std::min(TargetY(cell) + v, clip.bottom);
    if (x0 < x1 && y0 < y1) TransBoxFill(x0, y0, x1 - x0, y1 - y0, 32, 64, 128, 80);
  }
  for (int32_t k = 0; k < kSprites; ++k) {
    const SShown& p = shown[k];
    CPicture* picture = p.pictureFlag ? second_ : first_;
    if (p.visible && picture) picture->TransPut0(p.x, p.y, p.sourceX, p.sourceY, u, v, 50);
  }
  const SShown& hand = shown[kSprites];
  CPicture* picture = hand.pictureFlag ? second_ : first_;
  if (hand.visible && picture) picture->Put(hand.x, hand.y, hand.sourceX, hand.sourceY, u, v, 0);
}

// The scene drawn again inside one rectangle, and the rectangle listed dirty.
void CMiniGamePuzzle9::RedrawRect(const SShown* shown, int32_t x, int32_t y, int32_t w, int32_t h) const {
  // The clip window is shared by the drawing code, so it is narrowed within its present bounds and
  // put back afterwards.
  const SClipWindow clip = ClipWindow;
  ClipWindow.left = std::max(clip.left, x);
  ClipWindow.top = std::max(clip.top, y);
  ClipWindow.right = std::min(clip.right, x + w);
  ClipWindow.bottom = std::min(clip.bottom, y + h);
  if (ClipWindow.left < ClipWindow.right && ClipWindow.top < ClipWindow.bottom) DrawScene(shown);
  ClipWindow = clip;
  AddDirtyRect(x, y, w, h);
}

int CMiniGamePuzzle9::Print() {
  if (cleared) {
    RequestFullRedraw();
    PutFirstPicture();
    return -1;
  }
  // The pieces drift at every frame: a frame draws the scene again where a
  // piece was and where it is now (one rectangle round both when they meet).
  SShown shown[kSprites + 1];
  ShownPieces(shown);
  if (FullRedrawPending()) {
    DrawScene(shown);
  } else {
    for (int32_t k = 0; k <= kSprites; ++k) {
      const SShown& was = drawn_[k];
      const SShown& now = shown[k];
      if (was == now) continue;
      const int32_t u = UnitX();
      const int32_t v = UnitY();
      if (was.visible && now.visible && std::abs(was.x - now.x) < u && std::abs(was.y - now.y) < v) {
        // For a unit of 80 by 60, a move from (100, 50) to (106, 45) gives one rectangle at (100,
        // 45), 86 wide and 65 high.
        const int32_t x = std::min(was.x, now.x);
        const int32_t y = std::min(was.y, now.y);
        RedrawRect(shown, x, y, std::max(was.x, now.x) + u - x, std::max(was.y, now.y) + v - y);
        continue;
      }
      if (was.visible) RedrawRect(shown, was.x, was.y, u, v);
      if (now.visible) RedrawRect(shown, now.x, now.y, u, v);
    }
  }
  // Needed after a full redraw too, or the next frame would compare against stale positions.
  std::copy(shown, shown + kSprites + 1, drawn_);
  return -1;
}

}  // namespace tsumugi
