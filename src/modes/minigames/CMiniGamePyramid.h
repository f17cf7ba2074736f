// Pyramid solitaire (type 6): 28 cards in seven rows, a stock of 24 and a
// waste pile. Two uncovered cards whose face values sum to 13 go together, a
// king alone; the stock turns one card at a time onto the waste, and the waste
// may go back into the stock once. An empty pyramid clears the game.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameCardCommon.h"

namespace tsumugi {

class CMiniGamePyramid : public CMiniGameCardCommon {
 public:
  static constexpr int32_t kDeckSize = 52;
  static constexpr int32_t kPyramidSize = 28;
  // Places: the stock, the waste, then 2 + i for pyramid card i.
  static constexpr int32_t kStock = 0;
  static constexpr int32_t kWaste = 1;
  static constexpr int32_t kFirstCard = 2;

  // After the rest and the deal: cards removed, a stock card to the waste, the waste back to the stock.
  enum EState { kRemove = 2, kDraw = 3, kRecycle = 4 };

  CMiniGamePyramid(CAllMiniGame* set, int32_t count, const SMiniGameParam* params);

  int Init() override;

  // Pyramid card i is uncovered (the bottom row, or both cards over it gone).
  bool IsFree(int32_t i) const;
  // The card at a place: the stock's or the waste's top (-1 when empty), or the pyramid card.
  int32_t CardAt(int32_t place) const;
  // The row of pyramid card i.
  static int32_t RowOf(int32_t i);

  int32_t stock[kDeckSize] = {};
  int32_t wasteCount = 0;
  int32_t waste[kDeckSize] = {};
  int32_t pyramid[kPyramidSize] = {};
  int32_t removedFirst = -1;
  int32_t removedSecond = -1;
  int32_t drawnCard = -1;
  int32_t removeCounter = 0;
  int32_t removeDuration = 20;
  int32_t drawCounter = 0;
  int32_t drawDuration = 10;
  int32_t recycleCounter = 0;
  int32_t recycleDuration = 0;
  SPoint places[kFirstCard + kPyramidSize] = {};
  int32_t recyclesLeft = 1;

 private:
  int32_t HoverAt(int32_t x, int32_t y) const override;
  void Pick(int32_t place) override;
  void StepMove() override;
  // With the stock empty and no recycle possible: no king free or on the
  // waste, and no two of those cards summing to 13.
  bool NoMoveLeft() const override;
  void DrawLostTable() const override;
  void DrawState(bool whole) const override;
  void StartRemoval(int32_t first, int32_t second);
  bool StockCanAct() const;
  void DrawStock(int32_t percent, bool marks) const;
  void DrawWaste(int32_t card, int32_t percent, bool marks) const;
  void DrawPyramid(int32_t percent, bool marks, bool removing) const;
  void DrawMarks(int32_t place) const;
};

}  // namespace tsumugi
