// The base of the three solitaires (golf, pyramid and Monte Carlo): what they
// share beyond the card sheet. Each deals from a shuffled deck kept as its
// stock and runs the same frame: nothing once cleared or over; at rest the
// place under the pointer is hovered, a right click drops the selection and a
// left click picks the hovered place; the deal is an animation a click cuts
// short; the game's own moves come after. A move ends with the game over when
// no move is left, else at rest with nothing selected. Drawing starts the same
// way too: the end looks (the first picture alone once cleared, the lost table
// over it), a full redraw at every frame of an animation, the first picture
// under a whole frame; and the deal's cards move alike.
#pragma once

#include <cstdint>

#include "modes/minigames/CCardSheet.h"
#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CMiniGameCardCommon : public CMiniGameBase {
 public:
  // The states the three share; each game numbers its own moves from 2.
  enum ECardState { kIdle = 0, kDeal = 1 };

  using SPoint = CCardSheet::SPoint;

  int Calcu() final;
  int Print() final;
  void TakeSetPictures() override { cards.Take(set_); }

  int32_t state = kIdle;
  int32_t selected = -1;  // the selected place, -1 none (golf selects none)
  int32_t hover = -1;
  int32_t previousHover = -1;
  int32_t stockCount = 0;
  int32_t dealCounter = 0;
  int32_t dealDuration = 0;
  CCardSheet cards;

 protected:
  // A hover that changes asks for a whole frame, or (Monte Carlo) the game
  // draws the changed cards itself.
  CMiniGameCardCommon(CAllMiniGame* set, int32_t count, const SMiniGameParam* params, int32_t dealDuration,
                      bool hoverRedrawsWhole);

  // The start of every deal: a whole frame asked for, not cleared, nothing
  // selected or hovered, the n cards shuffled into the stock and the deal's
  // animation begun. The game then takes its table from the stock's top.
  void ShuffleIntoStock(int32_t* deck, int32_t n);
  int32_t TakeFromStock(const int32_t* deck) { return deck[--stockCount]; }

  // At rest: the place under the pointer (-1 none), and a left click on it.
  virtual int32_t HoverAt(int32_t x, int32_t y) const = 0;
  virtual void Pick(int32_t place) = 0;
  // One frame of a state of the game's own, from 2.
  virtual void StepMove() = 0;
  // Nothing can move any more (asked when a move ends, the game not cleared).
  virtual bool NoMoveLeft() const = 0;
  // At rest with nothing selected or hovered, drawn whole.
  virtual void ClearSelection();
  // The end of a move: over when no move is left (the game-over sound), else at rest.
  void EndMove();
  // The end of a move that took cards off the table: cleared (the clear
  // sound) when nothing is left to take, else as EndMove.
  void EndTaking(bool allTaken);

  // The lost table, drawn over the first picture.
  virtual void DrawLostTable() const = 0;
  // The frame of the current state, after the first picture when whole.
  virtual void DrawState(bool whole) const = 0;
  // Card k of a deal of n on its way from the stock at `from` to `to`: it
  // leaves at frame k and takes max(1, deal duration - n) frames; before frame
  // k it lies at the stock.
  void DrawDealt(SPoint from, SPoint to, int32_t k, int32_t n, int32_t card) const;
  // A card turned from the stock onto a pile: t = counter of d frames, at
  // 30 % rising to full strength.
  void DrawTurned(SPoint from, SPoint to, int32_t counter, int32_t d, int32_t card) const;
  // The strength of cards that go, counter of duration frames into their fade.
  static int32_t FadingPercent(int32_t counter, int32_t duration);

 private:
  void CalcuIdle();

  bool hoverRedrawsWhole_ = true;
};

}  // namespace tsumugi
