/*
 * Runs the board changes that follow a chosen pair: the removal fades out, tiles fall, rows close
 * up, and some removed tiles may drop back in. Calcu and Print first offer each frame to the
 * common code, which handles the opening, play and hints, and then act on the states of this
 * class. The steps share board, marks, fallDistance and fallOffset, so each one prepares those
 * arrays before it sets the next state going. The chain ends in ContinueOrEnd, or earlier when the
 * board is empty.
 */
#include "modes/minigames/CMiniGameKushi.h"

#include <algorithm>
#include <cstdlib>

namespace tsumugi {
namespace {

constexpr int32_t kFirstRow = 1;
constexpr int32_t kLastRow = 8;
constexpr int32_t kLastColumn = 18;

int32_t Sign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

int CMiniGameKushi::Init() {
  Deal();
  return -1;
}

bool CMiniGameKushi::CanSkewer(int32_t a, int32_t b) const {
  if (a < 0 || b < 0 || a >= kCells || b >= kCells || a == b) return false;
  if (!IsTile(board[a]) || !IsTile(board[b]) || Kind(board[a]) != Kind(board[b])) return false;
  const int32_t dx = b % kColumns - a % kColumns;
  const int32_t dy = b / kColumns - a / kColumns;
  const bool line = dx == 0 || dy == 0;
  const bool diagonal = std::abs(dx) == 1 && std::abs(dy) == 1;
  if (!line && !diagonal) return false;
  // The shape test above guarantees that this step lands exactly on b. With dx = 3 and dy = 1 the
  // walk would miss b and run on past it.
  const int32_t step = Sign(dy) * kColumns + Sign(dx);
  for (int32_t cell = a;; cell += step) {
    if (!IsTile(board[cell])) return false;
    if (cell == b) return true;
  }
}

// Expects that CanSkewer(selected, b) holds, since the walk below stops only at b.
void CMiniGameKushi::StartRemoval(int32_t b) {
  second = b;
  removeCounter = removeDuration;
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = 0; column < kColumns; ++column) marks[Cell(column, row)] = 0;
  }
  const int32_t a = selected;
  const int32_t step = Sign(b / kColumns - a / kColumns) * kColumns + Sign(b % kColumns - a % kColumns);
  removedCount = 0;
  for (int32_t cell = a;; cell += step) {
    marks[cell] = 1;
    if (cell == b) break;
    // The tile at b is left out: its kind is already listed through the tile at a, and
    // CollectRedeal needs one tile per kind.
    if (removedCount < kListSize) removed[removedCount++] = board[cell];
  }
  RequestSound(kSoundGood);
  state = kRemove;
}

void CMiniGameKushi::EndRemoval() {
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = 1; column <= kLastColumn; ++column) {
      if (marks[Cell(column, row)]) board[Cell(column, row)] = 0;
    }
  }
  ComputeFallDistances(kFirstRow);
  if (!AnyTileLeft()) {
    cleared = 1;
    RequestSound(kSoundClear);
    return;
  }
  fallSpeed = 0;
  state = kFall;
}

// After the fall: rows close up to the left when a bottom cell is empty under
// a tile to its right, each row by its own count of holes.
void CMiniGameKushi::EndFall() {
  bool gap = false;
  for (int32_t column = 1; column < kLastColumn && !gap; ++column) {
    gap = !IsTile(board[Cell(column, kLastRow)]) && IsTile(board[Cell(column + 1, kLastRow)]);
  }
  if (!gap) {
    CheckRedeal();
    return;
  }
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    int32_t holes = 0;
    for (int32_t column = 1; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      // Tiles in columns 1, 2 and 5 get distances 0, 0 and 2, so the last one slides to column 3.
      // After a fall every tile rests on another or on the bottom row, so no row holds more tiles
      // than the one below it. Packed to the left, the tiles are still supported and need no
      // second fall.
      fallDistance[cell] = IsTile(board[cell]) ? holes : 0;
      fallOffset[cell] = 0;
      if (!IsTile(board[cell])) ++holes;
    }
  }
  fallSpeed = 0;
  state = kSlide;
}

void CMiniGameKushi::CollectRedeal() {
  int32_t counts[kKinds] = {};
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = 1; column <= kLastColumn; ++column) {
      const int32_t v = board[Cell(column, row)];
      if (IsTile(v) && Kind(v) < kKinds) ++counts[Kind(v)];
    }
  }
  redealCount = 0;
  for (int32_t kind = 0; kind < kKinds; ++kind) {
    // A kind with a single tile could never be paired again, so one of its removed tiles comes
    // back.
    if (counts[kind] != 1) continue;
    for (int32_t i = 0; i < removedCount; ++i) {
      if (Kind(removed[i]) != kind) continue;
      if (redealCount < kListSize) redeal[redealCount++] = removed[i];
      break;
    }
  }
}

void CMiniGameKushi::PlaceRedeal() {
  for (int32_t row = 0; row <= kLastRow; ++row) {
    for (int32_t column = 0; column < kColumns; ++column) fallDistance[Cell(column, row)] = fallOffset[Cell(column, row)] = 0;
  }
  int32_t left = 0;
  for (int32_t i = 0; i < redealCount; ++i) {
    int32_t column = Random() % kLastColumn + 1;
    bool placed = false;
    for (int32_t tries = 0; tries < kLastColumn && !placed; ++tries) {
      // Row 1 must be empty too, so that the tile can leave row 0 in the coming fall.
      if (board[Cell(column, 0)] == 0 && board[Cell(column, 1)] == 0) {
        board[Cell(column, 0)] = redeal[i];
        placed = true;
      }
      // Steps to the next column and wraps from 18 to 1, so 18 tries visit each column once.
      column = column % kLastColumn + 1;
    }
    // Packs the unplaced tiles to the front in place; left never passes i, so no unread entry is
    // overwritten.
    if (!placed) redeal[left++] = redeal[i];
  }
  redealCount = left;
  redealFallSpeed = 0;
  ComputeFallDistances(0);
}

void CMiniGameKushi::CheckRedeal() {
  CollectRedeal();
  if (redealCount > 0) {
    state = kRedealFall;
    PlaceRedeal();
    return;
  }
  ContinueOrEnd();
}

int CMiniGameKushi::Calcu() {
  if (cleared || gameOver) return -1;
  if (CalcuCommon()) return -1;
  switch (state) {
    case kRemove:
      --removeCounter;
      // A click cuts the fade short, and the removal ends in this same frame.
      if (LeftClicked() || RightClicked()) removeCounter = 0;
      if (removeCounter <= 0) EndRemoval();
      break;
    case kFall:
      if (StepFall(&fallSpeed, false, kFirstRow)) EndFall();
      break;
    case kSlide:
      if (StepFall(&fallSpeed, true, kFirstRow)) CheckRedeal();
      break;
    case kRedealFall:
      if (StepFall(&redealFallSpeed, false, 0)) {
        for (int32_t column = 0; column < kColumns; ++column) board[Cell(column, 0)] = 0;
        if (redealCount > 0) {
          const int32_t waiting = redealCount;
          PlaceRedeal();
          // A wave that found no free column for any tile would wait forever:
          // the tiles left over are given up and play goes on.
          if (redealCount == waiting) {
            redealCount = 0;
            ContinueOrEnd();
          }
        } else {
          ContinueOrEnd();
        }
      }
      break;
    default:
      break;
  }
  return -1;
}

void CMiniGameKushi::PrintRemoval() const {
  RequestFullRedraw();
  PutFirstPicture();
  DrawHintRow();
  // With a duration of 25, counter 20 gives 80 percent and counter 10 gives 40.
  const int32_t percent = std::min(100, removeCounter * 100 / removeDuration);
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = 1; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      const int32_t v = board[cell];
      if (!IsTile(v)) continue;
      if (!marks[cell]) {
        DrawTile(CellX(cell), CellY(cell), v, 100, 0, 0);
      } else if (percent > 0) {
        DrawTile(CellX(cell), CellY(cell), v, percent, 0, 0);
      }
    }
  }
}

int CMiniGameKushi::Print() {
  if (PrintCommon()) return -1;
  switch (state) {
    case kRemove:
      PrintRemoval();
      break;
    case kFall:
      DrawFallingBoard(false, kFirstRow);
      break;
    case kSlide:
      DrawFallingBoard(true, kFirstRow);
      break;
    case kRedealFall:
      DrawFallingBoard(false, 0);
      break;
    default:
      break;
  }
  return -1;
}

}  // namespace tsumugi
