/*
 * Finds and shows the path that joins two tiles, then removes them. CanConnect records the path in
 * pathKind and corners, StartRemoval starts its display, and Calcu counts the segments until
 * EndRemoval empties the cells and picks what follows: the cleared game, a fall or more play. The
 * base class gets the first chance at each step and each drawing, and the switches here run only
 * for states it declines. Both tiles stay on the board while the path is shown.
 */
#include "modes/minigames/CMiniGameNikaku.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/CAllGeo.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {
namespace {

// Code 137 begins kind (137 - 1) / 4 = 34, so codes from here up are whole kinds and either tile
// of a pair gives the same answer.
constexpr int32_t kFirstSpecialCode = 137;

}  // namespace

int CMiniGameNikaku::Init() {
  Deal();
  return -1;
}

// Walks from the first point in steps of one cell and never tests that point, so a path may start
// on a tile. From (2, 1) to (5, 1) it tests columns 3 and 4, and 5 only with includeEnd.
bool CMiniGameNikaku::IsLineClear(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool includeEnd) const {
  if (x1 != x2 && y1 != y2) return false;
  if (x1 == x2 && y1 == y2) return true;
  const int32_t sx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0;
  const int32_t sy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
  auto empty = [this](int32_t x, int32_t y) {
    const int32_t cell = y * kColumns + x;
    return cell < 0 || cell >= kCells || board[cell] <= 0;
  };
  for (int32_t x = x1 + sx, y = y1 + sy; x != x2 || y != y2; x += sx, y += sy) {
    if (!empty(x, y)) return false;
  }
  return !includeEnd || empty(x2, y2);
}

// Tries a straight line, then one corner, then two, and stops at the first that fits. pathKind and
// corners describe the latest successful call, so PrintPath needs that call to have been for the
// pair being removed.
bool CMiniGameNikaku::CanConnect(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= kCells || b >= kCells || a == b) return false;
  if (!IsTile(board[a]) || !IsTile(board[b]) || Kind(board[a]) != Kind(board[b])) return false;
  pathKind = 0;
  const int32_t ax = a % kColumns, ay = a / kColumns;
  const int32_t bx = b % kColumns, by = b / kColumns;
  if ((ax == bx && std::abs(ay - by) == 1) || (ay == by && std::abs(ax - bx) == 1)) return true;
  if (IsLineClear(ax, ay, bx, by, false)) return true;
  // The corner must be empty, but one leg testing it is enough. Both legs start at a tile, because
  // a tile as a tested end would block the path.
  if (IsLineClear(ax, ay, ax, by, true) && IsLineClear(bx, by, ax, by, false)) {
    pathKind = 1;
    corners[0][0] = ax;
    corners[0][1] = by;
    return true;
  }
  if (IsLineClear(ax, ay, bx, ay, true) && IsLineClear(bx, by, bx, ay, false)) {
    pathKind = 1;
    corners[0][0] = bx;
    corners[0][1] = ay;
    return true;
  }
  // The two tiles' own columns are skipped, as they give the one-corner paths tried above. The
  // lowest fitting column wins, whether or not a shorter path exists.
  for (int32_t c = 0; c < kColumns; ++c) {
    if (c == ax || c == bx) continue;
    if (IsLineClear(ax, ay, c, ay, true) && IsLineClear(bx, by, c, by, true) && IsLineClear(c, ay, c, by, true)) {
      pathKind = 2;
      corners[0][0] = c;
      corners[0][1] = ay;
      corners[1][0] = c;
      corners[1][1] = by;
      return true;
    }
  }
  // Row 0 belongs to the empty ring: tiles at (3, 1) and (7, 1) with others between them can join
  // through (3, 0) and (7, 0).
  for (int32_t r = 0; r < kRows; ++r) {
    if (r == ay || r == by) continue;
    if (IsLineClear(ax, ay, ax, r, true) && IsLineClear(bx, by, bx, r, true) && IsLineClear(ax, r, bx, r, true)) {
      pathKind = 2;
      corners[0][0] = ax;
      corners[0][1] = r;
      corners[1][0] = bx;
      corners[1][1] = r;
      return true;
    }
  }
  return false;
}

void CMiniGameNikaku::StartRemoval(int32_t b) {
  second = b;
  RequestSound(kSoundGood);
  segmentCounter = 0;
  segmentsShown = 0;
  state = kRemove;
}

void CMiniGameNikaku::EndRemoval() {
  // Read before the cells are overwritten, since it decides below whether the tiles fall.
  const int32_t code = board[selected];
  board[selected] = board[second] = -1;
  if (!AnyTileLeft()) {
    cleared = 1;
    RequestSound(kSoundClear);
  } else if (code >= kFirstSpecialCode) {
    preFallCounter = preFallDuration;
    state = kPreFall;
  } else {
    ContinueOrEnd();
  }
}

int CMiniGameNikaku::Calcu() {
  if (cleared || gameOver) return -1;
  if (CalcuCommon()) return -1;
  switch (state) {
    case kRemove:
      // The counter passes the limit on the eleventh call with ten frames set, and the next
      // segment begins at 0.
      if (++segmentCounter > segmentFrames) {
        ++segmentsShown;
        segmentCounter = 0;
      }
      // A path has pathKind + 1 segments, so a straight one ends after the first. A click ends the
      // display early with the same result.
      if (segmentsShown > pathKind || LeftClicked() || RightClicked()) EndRemoval();
      break;
    case kPreFall:
      --preFallCounter;
      if (LeftClicked() || RightClicked()) preFallCounter = 0;
      if (preFallCounter <= 0) {
        for (int32_t row = 1; row <= 8; ++row) {
          for (int32_t column = 1; column <= 18; ++column) {
            // The marks become plain empty cells before the fall distances are worked out.
            if (board[Cell(column, row)] == -1) board[Cell(column, row)] = 0;
          }
        }
        ComputeFallDistances(1);
        fallSpeed = 0;
        state = kFall;
      }
      break;
    case kFall:
      if (StepFall(&fallSpeed, false, 1)) ContinueOrEnd();
      break;
    default:
      break;
  }
  return -1;
}

// The segments joining the pair at the centres of its cells, the last one
// growing over its ten frames.
void CMiniGameNikaku::PrintPath() const {
  // Room for the two tiles and at most two corners.
  int32_t points[4][2];
  int32_t count = 0;
  auto centre = [&](int32_t column, int32_t row) {
    points[count][0] = startX + column * tileWidth + tileWidth / 2;
    points[count][1] = startY + row * tileHeight + tileHeight / 2;
    ++count;
  };
  centre(selected % kColumns, selected / kColumns);
  for (int32_t k = 0; k < pathKind; ++k) centre(corners[k][0], corners[k][1]);
  centre(second % kColumns, second / kColumns);
  // The share of the growing segment in ten-thousandths: at counter 3 of 10 it is 3000, and 48
  // pixels are drawn as 14.
  const int32_t f = segmentCounter * 10000 / segmentFrames;
  for (int32_t k = 0; k <= segmentsShown && k + 1 < count; ++k) {
    const int32_t px = points[k][0], py = points[k][1];
    int32_t qx = points[k + 1][0], qy = points[k + 1][1];
    if (k == segmentsShown) {
      qx = px + (qx - px) * f / 10000;
      qy = py + (qy - py) * f / 10000;
    }
    // Four pixels are added on each side, making a bar nine pixels thick whose ends overlap at the
    // corners. From x 100 to 148 it starts at 96 and is 57 wide.
    const int32_t x = std::min(px, qx) - 4;
    const int32_t y = std::min(py, qy) - 4;
    const int32_t w = std::abs(qx - px) + 9;
    const int32_t h = std::abs(qy - py) + 9;
    BoxFill(x, y, w, h, 64, 255, 128);
    AddDirtyRect(x, y, w, h);
  }
}

void CMiniGameNikaku::PrintPreFall() const {
  RequestFullRedraw();
  PutFirstPicture();
  DrawHintRow();
  const int32_t percent = preFallCounter * 100 / preFallDuration;
  for (int32_t row = 1; row <= 8; ++row) {
    for (int32_t column = 1; column <= 18; ++column) {
      const int32_t cell = Cell(column, row);
      const int32_t v = board[cell];
      if (IsTile(v)) {
        DrawTile(CellX(cell), CellY(cell), v, 100, 0, 0);
      } else if (v == -1 && percent > 0) {
        DrawTile(CellX(cell), CellY(cell), kMarkEntry, std::min(percent, 100), 0, 0);
      }
    }
  }
}

int CMiniGameNikaku::Print() {
  if (PrintCommon()) return -1;
  switch (state) {
    case kRemove:
      // The tiles are drawn again only on a full redraw; otherwise the path grows over what is
      // already on the screen.
      if (FullRedrawPending()) PrintPlay();
      PrintPath();
      break;
    case kPreFall:
      PrintPreFall();
      break;
    case kFall:
      DrawFallingBoard(false, 1);
      break;
    default:
      break;
  }
  return -1;
}

}  // namespace tsumugi
