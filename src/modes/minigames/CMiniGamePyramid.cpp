/*
 * Plays the game as a small state machine over three card stores: stock, waste and pyramid.
 * HoverAt finds the place under the pointer, Pick acts on a place and starts an animation state,
 * and StepMove changes the stores when that animation ends. Until then the cards being removed or
 * recycled stay in their arrays, and DrawState relies on this to draw them fading or flying.
 * Places index the stock, the waste and the pyramid cards alike, so selection, marks and positions
 * share one numbering.
 */
#include "modes/minigames/CMiniGamePyramid.h"

#include <algorithm>

namespace tsumugi {
namespace {

// Ranks count from 0, so the face value is the rank plus 1: a king is 12 and a pair sums to 11,
// such as a queen (11) with an ace (0).
constexpr int32_t kKing = 12;
// Two ranks of one pair (face values summing to 13).
constexpr int32_t kPairRanks = 11;
constexpr int32_t kRecycleTail = 10;
constexpr int32_t kDealDuration = 43;

}  // namespace

CMiniGamePyramid::CMiniGamePyramid(CAllMiniGame* set, int32_t count, const SMiniGameParam* params)
    : CMiniGameCardCommon(set, count, params, kDealDuration, true) {
  const int32_t w = ScreenWidth();
  const int32_t h = ScreenHeight();
  const int32_t cw = cards.cardWidth;
  const int32_t ch = cards.cardHeight;
  // The gap between neighbours in a row, limited to three quarters of a card and never negative on
  // a narrow screen.
  const int32_t m = std::max(0, std::min((w - 7 * cw) / 7, 3 * cw / 4));
  // Half the distance between neighbours: with a screen width of 640 and cards 80 wide, m is 11
  // and nextX is 46, so cards stand 92 apart and the bottom row runs from 4 to 636.
  const int32_t nextX = ParamOr(kParamNextX, cw - (cw - m) / 2);
  // Six steps down from the default startY of 8 leave the bottom row ending at least 8 pixels
  // above the screen's edge.
  const int32_t nextY = ParamOr(kParamNextY, (h - ch - 16) / 6);
  const int32_t startX = ParamOr(kParamStartX, w / 2 - cw / 2 - 6 * nextX);
  const int32_t startY = ParamOr(kParamStartY, 8);
  places[kStock] = {startX, startY};
  places[kWaste] = {startX + 2 * nextX, startY};
  for (int32_t r = 0; r < 7; ++r) {
    for (int32_t k = 0; k <= r; ++k) {
      // Each row starts one half-distance further left than the one above, so a card sits midway
      // over the two that cover it. Row r begins at index r * (r + 1) / 2.
      places[kFirstCard + r * (r + 1) / 2 + k] = {startX + (6 - r) * nextX + 2 * k * nextX, startY + r * nextY};
    }
  }
}

// Counts up while card i lies past the end of row r: card 5 passes the ends at 1 and 3, stops at 6
// and is in row 2.
int32_t CMiniGamePyramid::RowOf(int32_t i) {
  int32_t r = 0;
  while ((r + 1) * (r + 2) / 2 <= i) ++r;
  return r;
}

bool CMiniGamePyramid::IsFree(int32_t i) const {
  if (i < 0 || i >= kPyramidSize) return false;
  // The bottom row, cards 21 to 27, has nothing over it, and the sums below would run past the
  // array.
  if (i >= 21) return true;
  const int32_t r = RowOf(i);
  // Card 4 in row 2 is covered by cards 7 and 8. This does not tell whether card i itself is still
  // there, so callers check that first.
  return pyramid[i + r + 1] == -1 && pyramid[i + r + 2] == -1;
}

int32_t CMiniGamePyramid::CardAt(int32_t place) const {
  if (place == kStock) return stockCount > 0 ? stock[stockCount - 1] : -1;
  if (place == kWaste) return wasteCount > 0 ? waste[wasteCount - 1] : -1;
  const int32_t i = place - kFirstCard;
  return i >= 0 && i < kPyramidSize ? pyramid[i] : -1;
}

int CMiniGamePyramid::Init() {
  ShuffleIntoStock(stock, kDeckSize);
  wasteCount = 0;
  recyclesLeft = 1;
  for (int32_t i = 0; i < kPyramidSize; ++i) pyramid[i] = TakeFromStock(stock);
  return -1;
}

bool CMiniGamePyramid::StockCanAct() const { return stockCount > 0 || (wasteCount > 0 && recyclesLeft > 0); }

void CMiniGamePyramid::StartRemoval(int32_t first, int32_t second) {
  removedFirst = first;
  removedSecond = second;
  removeCounter = 0;
  state = kRemove;
  RequestFullRedraw();
}

void CMiniGamePyramid::StepMove() {
  switch (state) {
    case kRemove:
      if (StepAnimation(&removeCounter, removeDuration)) {
        // A king goes alone with removedSecond at -1, which matches neither test below.
        for (int32_t place : {removedFirst, removedSecond}) {
          if (place == kWaste && wasteCount > 0) --wasteCount;
          if (place >= kFirstCard) pyramid[place - kFirstCard] = -1;
        }
        EndTaking(std::all_of(pyramid, pyramid + kPyramidSize, [](int32_t c) { return c == -1; }));
      }
      break;
    case kDraw:
      if (StepAnimation(&drawCounter, drawDuration)) {
        // During the animation the drawn card is in neither pile, just in drawnCard.
        waste[wasteCount++] = drawnCard;
        EndMove();
      }
      break;
    case kRecycle:
      if (StepAnimation(&recycleCounter, recycleDuration)) {
        // Reversed, because the top of each pile is its last entry: a waste of A, B, C becomes C,
        // B, A, so A, turned first before, is on top again.
        for (int32_t i = 0; i < wasteCount; ++i) stock[i] = waste[wasteCount - 1 - i];
        stockCount = wasteCount;
        wasteCount = 0;
        --recyclesLeft;
        ClearSelection();
      }
      break;
    default:
      break;
  }
}

// The stock ends the search when it can act (hovered only with nothing
// selected); then the waste; then the free pyramid cards from the front.
int32_t CMiniGamePyramid::HoverAt(int32_t x, int32_t y) const {
  if (cards.Holds(places[kStock].x, places[kStock].y, x, y) && StockCanAct()) return selected == -1 ? kStock : -1;
  if (wasteCount > 0 && cards.Holds(places[kWaste].x, places[kWaste].y, x, y)) return kWaste;
  // Lower rows are drawn over upper ones, so the search starts at the last card.
  for (int32_t i = kPyramidSize - 1; i >= 0; --i) {
    const SPoint& p = places[kFirstCard + i];
    if (pyramid[i] != -1 && cards.Holds(p.x, p.y, x, y) && IsFree(i)) return kFirstCard + i;
  }
  return -1;
}

void CMiniGamePyramid::Pick(int32_t place) {
  if (place == kStock) {
    RequestFullRedraw();
    RequestSound(kSoundClick);
    // HoverAt offers an empty stock only while the waste has cards and a recycle is left; Pick
    // itself does not check this.
    if (stockCount == 0) {
      state = kRecycle;
      recycleCounter = 0;
      recycleDuration = wasteCount + kRecycleTail;
    } else {
      drawnCard = TakeFromStock(stock);
      state = kDraw;
      drawCounter = 0;
    }
  } else if (place == selected) {
    RequestSound(kSoundClick);
    ClearSelection();
  } else if (selected == -1) {
    if (CCardSheet::Rank(CardAt(place)) == kKing) {
      RequestSound(kSoundGood);
      StartRemoval(place, -1);
    } else {
      selected = place;
      RequestSound(kSoundClick);
      RequestFullRedraw();
    }
  } else if (CCardSheet::Rank(CardAt(place)) + CCardSheet::Rank(CardAt(selected)) == kPairRanks) {
    RequestSound(kSoundGood);
    StartRemoval(selected, place);
  } else {
    // The earlier selection stays, so another partner can be tried at once.
    RequestSound(kSoundBad);
  }
}

bool CMiniGamePyramid::NoMoveLeft() const {
  if (stockCount > 0 || (recyclesLeft > 0 && wasteCount > 0)) return false;
  // Room for every pyramid card and the top of the waste.
  int32_t values[kPyramidSize + 1];
  int32_t count = 0;
  if (wasteCount > 0) values[count++] = CCardSheet::Rank(waste[wasteCount - 1]) + 1;
  for (int32_t i = 0; i < kPyramidSize; ++i) {
    if (pyramid[i] != -1 && IsFree(i)) values[count++] = CCardSheet::Rank(pyramid[i]) + 1;
  }
  for (int32_t a = 0; a < count; ++a) {
    // A king needs no partner.
    if (values[a] == 13) return false;
    for (int32_t b = a + 1; b < count; ++b) {
      if (values[a] + values[b] == 13) return false;
    }
  }
  return true;
}


void CMiniGamePyramid::DrawMarks(int32_t place) const {
  const SPoint& p = places[place];
  if (place == hover) cards.DrawMark(p.x, p.y, 0);
  if (place == selected) cards.DrawMark(p.x, p.y, CCardSheet::kMarkSelected);
}

void CMiniGamePyramid::DrawStock(int32_t percent, bool marks) const {
  const SPoint& p = places[kStock];
  cards.Draw(p.x, p.y, stockCount > 0 ? CCardSheet::kBack : CCardSheet::kEmpty, percent);
  if (stockCount == 0 && recyclesLeft <= 0) cards.DrawMark(p.x, p.y, CCardSheet::kMarkExhausted);
  if (marks) DrawMarks(kStock);
}

// The card is passed in rather than read from the pile, so that a removal can show the one beneath
// the top.
void CMiniGamePyramid::DrawWaste(int32_t card, int32_t percent, bool marks) const {
  const SPoint& p = places[kWaste];
  cards.Draw(p.x, p.y, card >= 0 ? card : CCardSheet::kEmpty, percent);
  if (marks && card >= 0) DrawMarks(kWaste);
}

void CMiniGamePyramid::DrawPyramid(int32_t percent, bool marks, bool removing) const {
  const int32_t fading = FadingPercent(removeCounter, removeDuration);
  for (int32_t i = 0; i < kPyramidSize; ++i) {
    if (pyramid[i] == -1) continue;
    const int32_t place = kFirstCard + i;
    const bool removed = removing && (place == removedFirst || place == removedSecond);
    cards.Draw(places[place].x, places[place].y, pyramid[i], removed ? fading : percent);
    if (marks) DrawMarks(place);
  }
}

void CMiniGamePyramid::DrawLostTable() const {
  DrawStock(60, false);
  DrawWaste(CardAt(kWaste), 60, false);
  DrawPyramid(60, false, false);
}

void CMiniGamePyramid::DrawState(bool whole) const {
  switch (state) {
    case kIdle:
      if (whole) {
        DrawStock(100, true);
        DrawWaste(CardAt(kWaste), 100, true);
        DrawPyramid(100, true, false);
      }
      break;
    case kDeal:
      DrawStock(100, false);
      DrawWaste(CardAt(kWaste), 100, false);
      // One more card joins at each count of dealCounter.
      for (int32_t k = 0; k < kPyramidSize && k <= dealCounter; ++k) {
        DrawDealt(places[kStock], places[kFirstCard + k], k, kPyramidSize, pyramid[k]);
      }
      break;
    case kRemove:
      DrawStock(100, false);
      if (removedFirst == kWaste || removedSecond == kWaste) {
        // The leaving card is still on top of the waste until StepMove drops it, so the one below
        // is drawn first and the top fades over it.
        DrawWaste(wasteCount > 1 ? waste[wasteCount - 2] : -1, 100, false);
        cards.Draw(places[kWaste].x, places[kWaste].y, CardAt(kWaste), FadingPercent(removeCounter, removeDuration));
      } else {
        DrawWaste(CardAt(kWaste), 100, false);
      }
      DrawPyramid(100, false, true);
      break;
    case kDraw:
      DrawStock(100, false);
      DrawWaste(CardAt(kWaste), 100, false);
      DrawTurned(places[kStock], places[kWaste], drawCounter, drawDuration, drawnCard);
      DrawPyramid(100, false, false);
      break;
    case kRecycle:
      // The arrays still hold the state before the recycle, so the piles are drawn as they will
      // be: a back on the stock and an empty waste.
      cards.Draw(places[kStock].x, places[kStock].y, CCardSheet::kBack, 100);
      cards.Draw(places[kWaste].x, places[kWaste].y, CCardSheet::kEmpty, 100);
      for (int32_t i = 0; i < wasteCount; ++i) {
        // Cards nearer the top of the waste fly ahead: at count 12, card 3 has p at 5, halfway
        // over and drawn at 65 percent.
        const int32_t p = recycleCounter - kRecycleTail + i;
        if (p < 0 || p > kRecycleTail) continue;
        cards.DrawBetween(places[kWaste], places[kStock], p, kRecycleTail, waste[i], 30 + 7 * p);
      }
      DrawPyramid(100, false, false);
      break;
    default:
      break;
  }
}

}  // namespace tsumugi
