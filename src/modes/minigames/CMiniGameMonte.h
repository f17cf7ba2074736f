// Monte Carlo solitaire (type 5): a board of 4 rows by 6 columns and a stock.
// Two cards of one rank that touch (across, down or diagonally) go together.
// A click on the stock first closes the gaps (the cards slide forward in
// reading order) and, with no gap left, deals stock cards into the empty cells
// at the end. An empty board and stock clear the game.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameCardCommon.h"

namespace tsumugi {

class CMiniGameMonte : public CMiniGameCardCommon {
 public:
  static constexpr int32_t kDeckSize = 52;
  static constexpr int32_t kColumns = 6;
  static constexpr int32_t kRows = 4;
  static constexpr int32_t kCells = kColumns * kRows;
  static constexpr int32_t kStockHover = 52;

  // After the rest and the deal: a pair removed, the gaps closed up, the board refilled.
  enum EState { kRemove = 2, kCloseUp = 3, kRefill = 4 };

  CMiniGameMonte(CAllMiniGame* set, int32_t count, const SMiniGameParam* params);

  int Init() override;

  // Some card lies after an empty cell.
  bool HasGap() const;
  // The two cells touch (across, down or diagonally).
  static bool Touch(int32_t a, int32_t b);
  // Some card has a touching card of its rank.
  bool HasPair() const;

  int32_t startX = 4;
  int32_t startY = 2;
  int32_t nextX = 100;
  int32_t nextY = 150;
  int32_t stockX = 0;
  int32_t stockY = 0;
  int32_t second = -1;
  int32_t deck[kDeckSize] = {};
  int32_t board[kCells] = {};
  int32_t targets[kCells] = {};
  int32_t removeCounter = 0;
  int32_t removeDuration = 20;
  int32_t closeCounter = 0;
  int32_t closeDuration = 15;
  int32_t refillCounter = 0;
  int32_t refillDuration = 34;
  int32_t keptCount = 0;
  int32_t refilledCount = 0;

 private:
  int32_t HoverAt(int32_t x, int32_t y) const override;
  void Pick(int32_t place) override;
  void StepMove() override;
  // No touching pair, no gap and no refill.
  bool NoMoveLeft() const override;
  void ClearSelection() override;
  void DrawLostTable() const override;
  void DrawState(bool whole) const override;
  void StartRefill();
  bool RefillPossible() const { return stockCount > 0 && board[kCells - 1] == -1; }
  int32_t CellX(int32_t cell) const { return startX + cell % kColumns * nextX; }
  int32_t CellY(int32_t cell) const { return startY + cell / kColumns * nextY; }
  void DrawStock(int32_t percent) const;
  void DrawCell(int32_t cell, int32_t percent) const;
};

}  // namespace tsumugi
