#include "modes/minigames/CMiniGameMonte.h"

#include <algorithm>
#include <cstdlib>


namespace tsumugi {

CMiniGameMonte::CMiniGameMonte(CAllMiniGame* set, int32_t count, const SMiniGameParam* params)
    : CMiniGameBase(set, count, params) {
  cards.Take(set);
  // The pitch is at least one pixel: the board's cells are found by division.
  nextX = std::max(1, ParamOr(kParamNextX, 100));
  nextY = std::max(1, ParamOr(kParamNextY, 150));
  startX = ParamOr(kParamStartX, 4);
  startY = ParamOr(kParamStartY, 2);
  stockX = startX + 7 * nextX;
  stockY = startY;
}

int CMiniGameMonte::Init() {
  RequestFullRedraw();
  cleared = 0;
  selected = -1;
  state = kDeal;
  CCardSheet::Shuffle(deck, kDeckSize);
  stockCount = kDeckSize;
  for (int32_t i = 0; i < kCells; ++i) board[i] = deck[--stockCount];
  dealCounter = 0;
  hover = previousHover = -1;
  return -1;
}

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
  state = kIdle;
  selected = second = hover = previousHover = -1;
  RequestFullRedraw();
}

void CMiniGameMonte::StartRefill() {
  keptCount = refilledCount = 0;
  for (int32_t i = 0; i < kCells; ++i) {
    if (board[i] != -1) {
      ++keptCount;
    } else if (stockCount > 0) {
      board[i] = deck[--stockCount];
      ++refilledCount;
    }
  }
  refillCounter = 0;
  refillDuration = refilledCount + 15;
  state = kRefill;
  RequestFullRedraw();
}

void CMiniGameMonte::EndMove() {
  if (!cleared && !HasPair() && !HasGap() && !RefillPossible()) {
    gameOver = 1;
    RequestSound(kSoundGameOver);
    return;
  }
  ClearSelection();
}

int CMiniGameMonte::Calcu() {
  if (cleared || gameOver) return -1;
  switch (state) {
    case kIdle:
      CalcuIdle();
      break;
    case kDeal:
      if (StepAnimation(&dealCounter, dealDuration)) ClearSelection();
      break;
    case kRemove:
      if (StepAnimation(&removeCounter, removeDuration)) {
        board[selected] = board[second] = -1;
        if (stockCount == 0 && std::all_of(board, board + kCells, [](int32_t c) { return c == -1; })) {
          cleared = 1;
          RequestSound(kSoundClear);
        } else {
          EndMove();
        }
      }
      break;
    case kCloseUp:
      if (StepAnimation(&closeCounter, closeDuration)) {
        int32_t moved[kCells];
        std::fill(moved, moved + kCells, -1);
        for (int32_t i = 0; i < kCells; ++i) {
          if (board[i] != -1) moved[targets[i]] = board[i];
        }
        std::copy(moved, moved + kCells, board);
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
  return -1;
}

void CMiniGameMonte::CalcuIdle() {
  previousHover = hover;
  hover = -1;
  const int32_t mx = MouseX();
  const int32_t my = MouseY();
  if (cards.Holds(stockX, stockY, mx, my)) {
    if (HasGap() || RefillPossible()) hover = kStockHover;
  } else {
    const int32_t dx = mx - startX;
    const int32_t dy = my - startY;
    if (dx >= 0 && dy >= 0) {
      const int32_t column = dx / nextX;
      const int32_t row = dy / nextY;
      if (column < kColumns && row < kRows && dx % nextX < cards.cardWidth && dy % nextY < cards.cardHeight &&
          board[row * kColumns + column] != -1) {
        hover = row * kColumns + column;
      }
    }
  }
  if (RightClicked() && selected != -1) {
    ClearSelection();
    return;
  }
  if (!LeftClicked() || hover == -1) return;
  if (hover == kStockHover) {
    RequestSound(kSoundClick);
    selected = -1;
    if (HasGap()) {
      int32_t next = 0;
      for (int32_t i = 0; i < kCells; ++i) {
        if (board[i] != -1) targets[i] = next++;
      }
      closeCounter = 0;
      state = kCloseUp;
      RequestFullRedraw();
    } else if (RefillPossible()) {
      StartRefill();
    }
  } else if (hover == selected) {
    RequestSound(kSoundClick);
    ClearSelection();
  } else if (selected == -1) {
    RequestSound(kSoundClick);
    selected = hover;
    RequestFullRedraw();
  } else if (CCardSheet::Rank(board[hover]) == CCardSheet::Rank(board[selected]) && Touch(hover, selected)) {
    second = hover;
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

int CMiniGameMonte::Print() {
  if (cleared) {
    RequestFullRedraw();
    PutFirstPicture();
    return -1;
  }
  if (gameOver) {
    RequestFullRedraw();
    PutFirstPicture();
    DrawStock(100);
    for (int32_t i = 0; i < kCells; ++i) DrawCell(i, 60);
    return -1;
  }
  if (state != kIdle) RequestFullRedraw();
  const bool whole = FullRedrawPending();
  if (whole) PutFirstPicture();
  const int32_t cw = cards.cardWidth;
  const int32_t ch = cards.cardHeight;
  switch (state) {
    case kIdle:
      if (!whole) RestoreFirstPicture(stockX, stockY, cw, ch);
      DrawStock(100);
      if (whole) {
        for (int32_t i = 0; i < kCells; ++i) DrawCell(i, 100);
      } else if (hover != previousHover) {
        for (int32_t cell : {previousHover, hover}) {
          if (cell < 0 || cell >= kCells) continue;
          RestoreFirstPicture(CellX(cell), CellY(cell), cw, ch);
          DrawCell(cell, 100);
        }
      }
      break;
    case kDeal: {
      DrawStock(100);
      const int32_t d = std::max(1, dealDuration - kCells);
      for (int32_t k = 0; k < kCells; ++k) {
        const int32_t t = std::clamp(dealCounter - k, 0, d);
        cards.DrawBetween({stockX, stockY}, {CellX(k), CellY(k)}, t, d, board[k], 100);
      }
      break;
    }
    case kRemove: {
      DrawStock(100);
      const int32_t fading = std::clamp((removeDuration - removeCounter) * 100 / removeDuration, 1, 99);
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
      const int32_t d = std::max(1, refillDuration - refilledCount);
      for (int32_t i = 0; i < kCells; ++i) {
        if (board[i] == -1) continue;
        if (i < keptCount) {
          DrawCell(i, 100);
          continue;
        }
        const int32_t t = std::clamp(refillCounter - (i - keptCount), 0, d);
        cards.DrawBetween({stockX, stockY}, {CellX(i), CellY(i)}, t, d, board[i], 100);
      }
      break;
    }
    default:
      break;
  }
  return -1;
}

}  // namespace tsumugi
