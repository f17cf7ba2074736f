// Pyramid solitaire (type 6): 28 cards in seven rows, a stock of 24 and a
// waste pile. Two uncovered cards whose face values sum to 13 go together, a
// king alone; the stock turns one card at a time onto the waste, and the waste
// may go back into the stock once. An empty pyramid clears the game.
#pragma once

#include <cstdint>

#include "modes/minigames/CCardSheet.h"
#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CMiniGamePyramid : public CMiniGameBase {
 public:
  static constexpr int32_t kDeckSize = 52;
  static constexpr int32_t kPyramidSize = 28;
  // Places: the stock, the waste, then 2 + i for pyramid card i.
  static constexpr int32_t kStock = 0;
  static constexpr int32_t kWaste = 1;
  static constexpr int32_t kFirstCard = 2;

  enum EState { kIdle = 0, kDeal = 1, kRemove = 2, kDraw = 3, kRecycle = 4 };

  CMiniGamePyramid(CAllMiniGame* set, int32_t count, const SMiniGameParam* params);

  int Init() override;
  int Calcu() override;
  int Print() override;

  // Pyramid card i is uncovered (the bottom row, or both cards over it gone).
  bool IsFree(int32_t i) const;
  // The card at a place: the stock's or the waste's top (-1 when empty), or the pyramid card.
  int32_t CardAt(int32_t place) const;
  // The row of pyramid card i.
  static int32_t RowOf(int32_t i);

  using SPoint = CCardSheet::SPoint;

  int32_t stockCount = 0;
  int32_t stock[kDeckSize] = {};
  int32_t wasteCount = 0;
  int32_t waste[kDeckSize] = {};
  int32_t pyramid[kPyramidSize] = {};
  int32_t selected = -1;
  int32_t state = kIdle;
  int32_t hover = -1;
  int32_t previousHover = -1;
  int32_t removedFirst = -1;
  int32_t removedSecond = -1;
  int32_t drawnCard = -1;
  int32_t dealCounter = 0;
  int32_t dealDuration = 43;
  int32_t removeCounter = 0;
  int32_t removeDuration = 20;
  int32_t drawCounter = 0;
  int32_t drawDuration = 10;
  int32_t recycleCounter = 0;
  int32_t recycleDuration = 0;
  void TakeSetPictures() override { cards.Take(set_); }
  CCardSheet cards;
  SPoint places[kFirstCard + kPyramidSize] = {};
  int32_t recyclesLeft = 1;

 private:
  void CalcuIdle();
  void ClearSelection();
  void StartRemoval(int32_t first, int32_t second);
  // The end of a removal or a draw: over when no move is left, else idle.
  void EndMove();
  bool IsOver() const;
  bool StockCanAct() const;
  void DrawStock(int32_t percent, bool marks) const;
  void DrawWaste(int32_t card, int32_t percent, bool marks) const;
  void DrawPyramid(int32_t percent, bool marks, bool removing) const;
  void DrawMarks(int32_t place) const;
};

}  // namespace tsumugi
