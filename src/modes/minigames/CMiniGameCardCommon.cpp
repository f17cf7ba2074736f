/*
 * Runs the shared frame of the card games as a small state machine, with the virtual methods
 * filling in each game's rules. Calcu advances either the resting state, the deal or a game's own
 * move, and moves finish through EndMove or EndTaking. Print then reads the resulting state and
 * flags without changing them.
 */
#include "modes/minigames/CMiniGameCardCommon.h"

#include <algorithm>

namespace tsumugi {

CMiniGameCardCommon::CMiniGameCardCommon(CAllMiniGame* set, int32_t count, const SMiniGameParam* params,
                                         int32_t dealDuration, bool hoverRedrawsWhole)
    : CMiniGameBase(set, count, params), dealDuration(dealDuration), hoverRedrawsWhole_(hoverRedrawsWhole) {
  // TakeContext repeats this at each entry through TakeSetPictures.
  cards.Take(set);
}

void CMiniGameCardCommon::ShuffleIntoStock(int32_t* deck, int32_t n) {
  RequestFullRedraw();
  cleared = 0;
  selected = hover = previousHover = -1;
  CCardSheet::Shuffle(deck, n);
  stockCount = n;
  state = kDeal;
  dealCounter = 0;
}

int CMiniGameCardCommon::Calcu() {
  if (cleared || gameOver) return -1;
  if (state == kIdle) {
    CalcuIdle();
  } else if (state == kDeal) {
    if (StepAnimation(&dealCounter, dealDuration)) ClearSelection();
  } else {
    StepMove();
  }
  return -1;
}

void CMiniGameCardCommon::CalcuIdle() {
  previousHover = hover;
  hover = HoverAt(MouseX(), MouseY());
  if (hoverRedrawsWhole_ && hover != previousHover) RequestFullRedraw();
  if (RightClicked() && selected != -1) {
    ClearSelection();
    return;
  }
  if (LeftClicked() && hover != -1) Pick(hover);
}

void CMiniGameCardCommon::ClearSelection() {
  state = kIdle;
  selected = hover = previousHover = -1;
  RequestFullRedraw();
}

void CMiniGameCardCommon::EndMove() {
  // The state is left as it is on a loss, since gameOver alone stops Calcu and selects the lost
  // table.
  if (!cleared && NoMoveLeft()) {
    gameOver = 1;
    RequestSound(kSoundGameOver);
    return;
  }
  ClearSelection();
}

void CMiniGameCardCommon::EndTaking(bool allTaken) {
  if (!allTaken) {
    EndMove();
    return;
  }
  cleared = 1;
  RequestSound(kSoundClear);
}

int CMiniGameCardCommon::Print() {
  if (cleared || gameOver) {
    RequestFullRedraw();
    PutFirstPicture();
    if (gameOver) DrawLostTable();
    return -1;
  }
  if (state != kIdle) RequestFullRedraw();
  const bool whole = FullRedrawPending();
  if (whole) PutFirstPicture();
  DrawState(whole);
  return -1;
}

void CMiniGameCardCommon::DrawDealt(SPoint from, SPoint to, int32_t k, int32_t n, int32_t card) const {
  // With a duration of 20 and n of 10, d is 10; card 3 at counter 8 is 5 tenths of the way.
  const int32_t d = std::max(1, dealDuration - n);
  cards.DrawBetween(from, to, std::clamp(dealCounter - k, 0, d), d, card, 100);
}

void CMiniGameCardCommon::DrawTurned(SPoint from, SPoint to, int32_t counter, int32_t d, int32_t card) const {
  d = std::max(1, d);
  const int32_t t = std::clamp(counter, 0, d);
  // With d of 10, step 5 gives 65 percent and step 10 gives 100.
  cards.DrawBetween(from, to, t, d, card, std::min(100, t * 70 / d + 30));
}

int32_t CMiniGameCardCommon::FadingPercent(int32_t counter, int32_t duration) {
  // The duration must not be 0. At 5 of 20 frames the result is 75; the ends are held to 99 and 1.
  return std::clamp((duration - counter) * 100 / duration, 1, 99);
}

}  // namespace tsumugi
