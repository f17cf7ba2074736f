// The card sheet of the three solitaires (picture set 0, "trump") and what the
// card games share: the card numbering (suit * 13 + rank for 0-51, the jokers
// 52 and 53), the sheet cells beyond the cards (54 back, 55 empty place, 56
// hover frame, 57 selection frame, 58 exhausted stock), the two sheet layouts
// (13 columns wide, or the narrow sheet of 10 columns), the deck shuffle and
// the drawing of a card with its marks.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAllMiniGame;
class CPicture;

class CCardSheet {
 public:
  static constexpr int32_t kJoker = 52;
  static constexpr int32_t kBack = 54;
  static constexpr int32_t kEmpty = 55;
  static constexpr int32_t kHoverFrame = 56;
  static constexpr int32_t kMarkSelected = 1;
  static constexpr int32_t kMarkExhausted = 2;

  struct SPoint {
    int32_t x = 0;
    int32_t y = 0;
  };

  static int32_t Rank(int32_t card) { return card % 13; }
  // The point t / d of the way from `from` to `to`, each step truncated.
  static SPoint Between(SPoint from, SPoint to, int32_t t, int32_t d) {
    return {from.x + (to.x - from.x) * t / d, from.y + (to.y - from.y) * t / d};
  }
  static bool IsJoker(int32_t card) { return card >= kJoker; }

  // The sheet, the card size and the layout of picture set 0.
  void Take(const CAllMiniGame* set);

  // The sheet cell (column, row) of cell number n in either layout.
  static void CellOf(int32_t n, int32_t narrow, int32_t* column, int32_t* row);
  // deck[i] = i, then for each i one draw k = rand() mod (n - 1) and a swap
  // with (i + k) mod n.
  static void Shuffle(int32_t* deck, int32_t n);

  // Cell n at (x, y): with its key at 100 %, else through its mask at percent.
  // Nothing without a loaded sheet.
  void Draw(int32_t x, int32_t y, int32_t cell, int32_t percent) const;
  // Cell n t / d of the way from one place to another (a card moving).
  void DrawBetween(SPoint from, SPoint to, int32_t t, int32_t d, int32_t cell, int32_t percent) const {
    const SPoint p = Between(from, to, t, d);
    Draw(p.x, p.y, cell, percent);
  }
  // The hover frame (mark 0) or mark 1 or 2 (cells 57, 58) over a card.
  void DrawMark(int32_t x, int32_t y, int32_t mark) const;
  // The point holds the card rectangle at (x, y).
  bool Holds(int32_t x, int32_t y, int32_t px, int32_t py) const;

  CPicture* sheet = nullptr;  // not owned
  int32_t cardWidth = 96;
  int32_t cardHeight = 144;
  int32_t narrow = 0;
};

}  // namespace tsumugi
