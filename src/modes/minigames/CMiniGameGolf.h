// Golf solitaire (type 7): 54 cards with two jokers, seven columns of five
// face-up cards, a stock and one foundation. A column's top card goes onto the
// foundation when its rank is one above or below (king and ace adjacent,
// jokers matching anything); a click on the stock turns its top card over onto
// the foundation. Seven empty columns clear the game; an empty stock with no
// playable card ends it.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameCardCommon.h"

namespace tsumugi {

class CMiniGameGolf : public CMiniGameCardCommon {
 public:
  static constexpr int32_t kDeckSize = 54;
  static constexpr int32_t kColumns = 7;
  static constexpr int32_t kRows = 5;
  static constexpr int32_t kTableau = kColumns * kRows;
  // Places: the stock, the foundation, then 2 + 5c + r.
  static constexpr int32_t kStock = 0;
  static constexpr int32_t kFoundation = 1;
  static constexpr int32_t kFirstTableau = 2;

  // After the rest and the deal: a tableau card, or the stock's top card, to the foundation.
  enum EState { kPlay = 2, kDraw = 3 };

  CMiniGameGolf(CAllMiniGame* set, int32_t count, const SMiniGameParam* params);

  int Init() override;

  // Whether the top card of column c may go onto the foundation.
  bool IsPlayable(int32_t column) const;

  int32_t deck[kDeckSize] = {};
  int32_t foundation = -1;
  int32_t tableau[kTableau] = {};
  int32_t heights[kColumns] = {};
  int32_t source = -1;
  int32_t drawnCard = -1;
  int32_t playCounter = 0;
  int32_t playDuration = 20;
  int32_t drawCounter = 0;
  int32_t drawDuration = 10;
  SPoint places[kFirstTableau + kTableau] = {};

 private:
  int32_t HoverAt(int32_t x, int32_t y) const override;
  void Pick(int32_t place) override;
  void StepMove() override;
  bool NoMoveLeft() const override;
  void DrawLostTable() const override;
  void DrawState(bool whole) const override;
  void DrawPiles(int32_t percent, bool marks) const;
  void DrawTableau(int32_t percent, int32_t skipped, bool marks) const;
};

}  // namespace tsumugi
