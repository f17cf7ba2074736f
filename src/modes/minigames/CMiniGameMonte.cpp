/*
 * Plays the pairing game by moving through states. Pick answers a click by resetting one counter
 * and choosing the state, StepMove advances that counter each step, and DrawState draws the same
 * move from it. A removal and a closing-up leave the board as it was until their animation ends,
 * so drawing still finds the cards; a refill writes its cards at once and only shows them flying
 * in. In board, -1 is an empty cell, and the cards of a gapless board fill the first cells without
 * a break.
 */
#include "modes/minigames/CMiniGameMonte.h"

#include <algorithm>
#include <cstdlib>

namespace tsumugi {
namespace {

constexpr int32_t kDealDuration = 39;

}  // namespace

// A hover that changes redraws only the two cards it concerns.
CMiniGameMonte::CMiniGameMonte(CAllMiniGame* set, int32_t count, const SMiniGameParam* params)
    : CMiniGameCardCommon(set, count, params, kDealDuration, false) {
  // The pitch is at least one pixel: the board's cells are found by division.
  nextX = std::max(1, ParamOr(kParamNextX, 100));
  nextY = std::max(1, ParamOr(kParamNextY, 150));
  startX = ParamOr(kParamStartX, 4);
  startY = ParamOr(kParamStartY, 2);
  // The board's columns are 0 to 5, so the stock stands one free column to the right of it: with
  // the defaults, 4 + 7 * 100 = 704.
  stockX = startX + 7 * nextX;
  stockY = startY;
}

int CMiniGameMonte::Init() {
  ShuffleIntoStock(deck, kDeckSize);
  for (int32_t i = 0; i < kCells; ++i) board[i] = TakeFromStock(deck);
  return -1;
}

// One pass in reading order: a card met after an empty cell is a gap. Empty cells at the end alone
// are none, so cards in cells 0-20 with 21-23 empty give false.
bool CMiniGameMonte::HasGap() const {
  bool empty = false;
  for (int32_t i = 0; i < kCells; ++i) {
    if (board[i] == -1) {
      empty = true;
    } else if (empty) {
      return true;
    }
  }
  return false;
}

// Columns and rows are compared separately so that a row's end does not touch the next row's
// start: cells 5 and 6 are five columns apart, while 5 and 10 touch diagonally.
bool CMiniGameMonte::Touch(int32_t a, int32_t b) {
  return a != b && std::abs(a % kColumns - b % kColumns) <= 1 && std::abs(a / kColumns - b / kColumns) <= 1;
}

bool CMiniGameMonte::HasPair() const {
  for (int32_t a = 0; a < kCells; ++a) {
    if (board[a] == -1) continue;
    for (int32_t b = a + 1; b < kCells; ++b) {
      if (board[b] != -1 && Touch(a, b) && CCardSheet::Rank(board[a]) == CCardSheet::Rank(board[b])) return true;
    }
  }
  return false;
}

void CMiniGameMonte::ClearSelection() {
  second = -1;
  CMiniGameCardCommon::ClearSelection();
}

// Needs a board without gaps: the kept cards then fill cells 0 to keptCount - 1, which DrawState
// relies on to tell resting cards from flying ones. When the stock runs out, the remaining cells
// stay -1.
void CMiniGameMonte::StartRefill() {
  keptCount = refilledCount = 0;
  for (int32_t i = 0; i < kCells; ++i) {
    if (board[i] != -1) {
      ++keptCount;
    } else if (stockCount > 0) {
      board[i] = TakeFromStock(deck);
      ++refilledCount;
    }
  }
  refillCounter = 0;
  // Each new card leaves one frame after the one before and flies for 15 frames, so four cards
  // take 19.
  refillDuration = refilledCount + 15;
  state = kRefill;
  RequestFullRedraw();
}

// A gap counts as a move, since closing it can bring cards of one rank together.
bool CMiniGameMonte::NoMoveLeft() const { return !HasPair() && !HasGap() && !RefillPossible(); }

void CMiniGameMonte::StepMove() {
  switch (state) {
    case kRemove:
      if (StepAnimation(&removeCounter, removeDuration)) {
        // The pair leaves the board before the test for a cleared game, which looks for any card
        // left.
        board[selected] = board[second] = -1;
        EndTaking(stockCount == 0 && std::all_of(board, board + kCells, [](int32_t c) { return c == -1; }));
      }
      break;
    case kCloseUp:
      if (StepAnimation(&closeCounter, closeDuration)) {
        int32_t moved[kCells];
        // Starting from -1 leaves every cell that receives no card empty. Cards in cells 0, 2 and
        // 5 end in 0, 1 and 2.
        std::fill(moved, moved + kCells, -1);
        for (int32_t i = 0; i < kCells; ++i) {
          if (board[i] != -1) moved[targets[i]] = board[i];
        }
        std::copy(moved, moved + kCells, board);
        // With the gaps just closed, an empty last cell means there is room, so the refill follows
        // without a second click.
        if (RefillPossible()) {
          StartRefill();
        } else {
          EndMove();
        }
      }
      break;
    case kRefill:
      if (StepAnimation(&refillCounter, refillDuration)) EndMove();
      break;
    default:
      break;
  }
}

// The stock when a click on it would act; else the board's card under the
// pointer, found by division.
int32_t CMiniGameMonte::HoverAt(int32_t x, int32_t y) const {
  if (cards.Holds(stockX, stockY, x, y)) return HasGap() || RefillPossible() ? kStockHover : -1;
  const int32_t dx = x - startX;
  const int32_t dy = y - startY;
  // Checked before dividing, because integer division rounds towards zero and would put a point
  // just left of the board in column 0.
  if (dx < 0 || dy < 0) return -1;
  const int32_t column = dx / nextX;
  const int32_t row = dy / nextY;
  // The remainders reject the space between cards: at dx 250 and a pitch of 100 the column is 2,
  // and 50 must be less than the card's width.
  if (column < kColumns && row < kRows && dx % nextX < cards.cardWidth && dy % nextY < cards.cardHeight &&
      board[row * kColumns + column] != -1) {
    return row * kColumns + column;
  }
  return -1;
}

void CMiniGameMonte::Pick(int32_t place) {
  if (place == kStockHover) {
    RequestSound(kSoundClick);
    // The cards are about to move, so a kept cell number could point at another card.
    selected = -1;
    if (HasGap()) {
      int32_t next = 0;
      for (int32_t i = 0; i < kCells; ++i) {
        // Only cells with a card get a target; the others keep old values, and both readers skip
        // them.
        if (board[i] != -1) targets[i] = next++;
      }
      closeCounter = 0;
      state = kCloseUp;
      RequestFullRedraw();
    } else if (RefillPossible()) {
      StartRefill();
    }
  } else if (place == selected) {
    RequestSound(kSoundClick);
    ClearSelection();
  } else if (selected == -1) {
    RequestSound(kSoundClick);
    selected = place;
    RequestFullRedraw();
  } else if (CCardSheet::Rank(board[place]) == CCardSheet::Rank(board[selected]) && Touch(place, selected)) {
    second = place;
    RequestSound(kSoundGood);
    removeCounter = 0;
    state = kRemove;
    RequestFullRedraw();
  } else {
    RequestSound(kSoundBad);
  }
}

void CMiniGameMonte::DrawStock(int32_t percent) const {
  cards.Draw(stockX, stockY, stockCount > 0 ? CCardSheet::kBack : CCardSheet::kEmpty, percent);
  if (hover == kStockHover && state == kIdle) cards.DrawMark(stockX, stockY, 0);
}

void CMiniGameMonte::DrawCell(int32_t cell, int32_t percent) const {
  if (board[cell] == -1) return;
  const int32_t x = CellX(cell);
  const int32_t y = CellY(cell);
  cards.Draw(x, y, board[cell], percent);
  if (state != kIdle) return;
  if (cell == hover) cards.DrawMark(x, y, 0);
  if (cell == selected) cards.DrawMark(x, y, CCardSheet::kMarkSelected);
}

void CMiniGameMonte::DrawLostTable() const {
  DrawStock(100);
  for (int32_t i = 0; i < kCells; ++i) DrawCell(i, 60);
}

void CMiniGameMonte::DrawState(bool whole) const {
  const int32_t cw = cards.cardWidth;
  const int32_t ch = cards.cardHeight;
  switch (state) {
    case kIdle:
      if (!whole) RestoreFirstPicture(stockX, stockY, cw, ch);
      DrawStock(100);
      if (whole) {
        for (int32_t i = 0; i < kCells; ++i) DrawCell(i, 100);
      } else if (hover != previousHover) {
        // The range check drops -1 and the stock's 52, which are not cells of the board.
        for (int32_t cell : {previousHover, hover}) {
          if (cell < 0 || cell >= kCells) continue;
          RestoreFirstPicture(CellX(cell), CellY(cell), cw, ch);
          DrawCell(cell, 100);
        }
      }
      break;
    case kDeal:
      DrawStock(100);
      for (int32_t k = 0; k < kCells; ++k) DrawDealt({stockX, stockY}, {CellX(k), CellY(k)}, k, kCells, board[k]);
      break;
    case kRemove: {
      DrawStock(100);
      const int32_t fading = FadingPercent(removeCounter, removeDuration);
      for (int32_t i = 0; i < kCells; ++i) DrawCell(i, i == selected || i == second ? fading : 100);
      break;
    }
    case kCloseUp:
      DrawStock(100);
      for (int32_t i = 0; i < kCells; ++i) {
        if (board[i] == -1) continue;
        cards.DrawBetween({CellX(i), CellY(i)}, {CellX(targets[i]), CellY(targets[i])}, closeCounter, closeDuration,
                          board[i], 100);
      }
      break;
    case kRefill: {
      DrawStock(100);
      // Gives back the flight time of one card, the 15 added in StartRefill, and keeps the divisor
      // above zero.
      const int32_t d = std::max(1, refillDuration - refilledCount);
      for (int32_t i = 0; i < kCells; ++i) {
        if (board[i] == -1) continue;
        if (i < keptCount) {
          DrawCell(i, 100);
          continue;
        }
        // A card waits at the stock until its turn and then stays on its cell. With four cards,
        // the last starts at counter 3 and arrives at 18.
        const int32_t t = std::clamp(refillCounter - (i - keptCount), 0, d);
        cards.DrawBetween({stockX, stockY}, {CellX(i), CellY(i)}, t, d, board[i], 100);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace tsumugi
