/*
 * Turns cell numbers into source rectangles of the card sheet and draws them. Take copies the
 * sheet, card size and layout mark from the mini-game set, so it has to be called again after the
 * set changes. Draw then asks CellOf for the cell, and DrawMark goes through Draw with the frame
 * cells.
 */
#include "modes/minigames/CCardSheet.h"

#include "base/SystemRandom.h"
#include "graphics/CPicture.h"
#include "modes/minigames/CAllMiniGame.h"

namespace tsumugi {
namespace {

constexpr int32_t kNarrowColumns = 10;
constexpr int32_t kFirstNarrowTail = 49;
constexpr int32_t kNarrowTailRow = 5;

}  // namespace

void CCardSheet::Take(const CAllMiniGame* set) {
  if (!set) return;
  sheet = set->setPictures[CAllMiniGame::kSetTrump];
  cardWidth = set->pieceSizes[CAllMiniGame::kSetTrump].w;
  cardHeight = set->pieceSizes[CAllMiniGame::kSetTrump].h;
  narrow = set->narrow[CAllMiniGame::kSetTrump];
}

void CCardSheet::CellOf(int32_t n, int32_t narrowSheet, int32_t* column, int32_t* row) {
  const int32_t suit = n / 13;
  const int32_t rank = n % 13;
  // On a narrow sheet only ranks 0-9 sit in their suit's row; card 23 (suit 1, rank 10) goes on to
  // the next branch and lands in column 3 of row 4.
  if (n >= 0 && n < kJoker && (rank < 10 || !narrowSheet)) {
    *column = rank;
    *row = suit;
  } else if (narrowSheet && n >= 0 && suit < 3) {
    // The court cards of suits 0-2 share row 4 of the narrow sheet.
    *column = rank - 10 + 3 * suit;
    *row = 4;
  } else if (narrowSheet) {
    // From 49, the first court card of suit 3, cells run on in order: 49 is column 0 of row 5, and
    // the back, 54, is column 5.
    const int32_t k = n - kFirstNarrowTail;
    *column = k % kNarrowColumns;
    *row = k / kNarrowColumns + kNarrowTailRow;
  } else {
    *column = n - kJoker;
    *row = 4;
  }
}

void CCardSheet::Shuffle(int32_t* deck, int32_t n) {
  for (int32_t i = 0; i < n; ++i) deck[i] = i;
  for (int32_t i = 0; i < n; ++i) {
    // n must not be 1, since the draw divides by n - 1.
    const int32_t k = SystemRandom().Next() % (n - 1);
    const int32_t j = (i + k) % n;
    const int32_t t = deck[i];
    deck[i] = deck[j];
    deck[j] = t;
  }
}

void CCardSheet::Draw(int32_t x, int32_t y, int32_t cell, int32_t percent) const {
  if (!sheet || !sheet->loaded) return;
  int32_t column = 0;
  int32_t row = 0;
  CellOf(cell, narrow, &column, &row);
  const int32_t sx = column * cardWidth;
  const int32_t sy = row * cardHeight;
  if (percent == 100) {
    sheet->Put(x, y, sx, sy, cardWidth, cardHeight, 1);
  } else {
    sheet->TransMaskPut(x, y, sx, sy, cardWidth, cardHeight, percent);
  }
}

void CCardSheet::DrawMark(int32_t x, int32_t y, int32_t mark) const { Draw(x, y, kHoverFrame + mark, 100); }

bool CCardSheet::Holds(int32_t x, int32_t y, int32_t px, int32_t py) const {
  return px >= x && px < x + cardWidth && py >= y && py < y + cardHeight;
}

}  // namespace tsumugi
