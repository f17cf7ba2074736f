/*
 * Deals, plays and draws a solitaire in which cards leave seven columns or a stock for one
 * foundation. HoverAt names the place under the pointer, Pick starts a move from a place, and
 * StepMove finishes the move when its animation ends. DrawState shows the same move from the
 * state, source and counters that Pick and StepMove keep. Places and tableau entries share one
 * numbering, offset by kFirstTableau.
 */
#include "modes/minigames/CMiniGameGolf.h"

#include <algorithm>

namespace tsumugi {
namespace {

// The deal: tableau card k leaves the stock at frame k.
constexpr int32_t kDealDuration = 50;

}  // namespace

CMiniGameGolf::CMiniGameGolf(CAllMiniGame* set, int32_t count, const SMiniGameParam* params)
    : CMiniGameCardCommon(set, count, params, kDealDuration, true) {
  const int32_t w = ScreenWidth();
  const int32_t h = ScreenHeight();
  const int32_t cw = cards.cardWidth;
  const int32_t ch = cards.cardHeight;
  // Each column owns a card and a gap, with half a gap on the left. For a width of 640 and cards
  // 64 wide, the gap is 192 / 7 = 27 and the border 13.
  const int32_t gap = (w - kColumns * cw) / kColumns;
  const int32_t border = gap / 2;
  const int32_t rowStep = (h - ch - 16) / 6;
  for (int32_t c = 0; c < kColumns; ++c) {
    for (int32_t r = 0; r < kRows; ++r) {
      places[kFirstTableau + kRows * c + r] = {border + c * (cw + gap), 8 + r * rowStep};
    }
  }
  // The last tableau row ends at 8 + 4 * rowStep + ch, so the stock and foundation start 8 pixels
  // below it.
  places[kStock] = {border + 4 * (cw + gap), 4 * rowStep + ch + 16};
  places[kFoundation] = {border + 3 * (cw + gap), 4 * rowStep + ch + 16};
}

int CMiniGameGolf::Init() {
  ShuffleIntoStock(deck, kDeckSize);
  foundation = TakeFromStock(deck);
  // One foundation card and 35 tableau cards leave 18 of the 54 in the stock.
  for (int32_t i = 0; i < kTableau; ++i) tableau[i] = TakeFromStock(deck);
  std::fill(heights, heights + kColumns, kRows);
  return -1;
}

bool CMiniGameGolf::IsPlayable(int32_t column) const {
  if (column < 0 || column >= kColumns || heights[column] <= 0) return false;
  const int32_t card = tableau[kRows * column + heights[column] - 1];
  if (card < 0) return false;
  if (CCardSheet::IsJoker(card) || foundation < 0 || CCardSheet::IsJoker(foundation)) return true;
  // Adding 13 before the second remainder handles negative differences: -12 becomes 1 and 12 stays
  // 12, so the highest and lowest ranks are neighbours.
  const int32_t d = ((CCardSheet::Rank(card) - CCardSheet::Rank(foundation)) % 13 + 13) % 13;
  return d == 1 || d == 12;
}

void CMiniGameGolf::StepMove() {
  if (state == kPlay) {
    if (!StepAnimation(&playCounter, playDuration)) return;
    // The card stays in the tableau until its animation ends, as DrawState still reads it there.
    // Place 14, for example, is entry 12, in column 12 / 5 = 2.
    const int32_t entry = source - kFirstTableau;
    foundation = tableau[entry];
    tableau[entry] = -1;
    --heights[entry / kRows];
    EndTaking(std::all_of(heights, heights + kColumns, [](int32_t n) { return n <= 0; }));
  } else if (state == kDraw) {
    if (!StepAnimation(&drawCounter, drawDuration)) return;
    foundation = drawnCard;
    EndMove();
  }
}

// The stock when it holds a card, else the first column whose playable top
// card is under the pointer.
int32_t CMiniGameGolf::HoverAt(int32_t x, int32_t y) const {
  if (cards.Holds(places[kStock].x, places[kStock].y, x, y)) return stockCount > 0 ? kStock : -1;
  for (int32_t c = 0; c < kColumns; ++c) {
    if (heights[c] <= 0) continue;
    const int32_t place = kFirstTableau + kRows * c + heights[c] - 1;
    if (cards.Holds(places[place].x, places[place].y, x, y) && IsPlayable(c)) return place;
  }
  return -1;
}

void CMiniGameGolf::Pick(int32_t place) {
  if (place == kStock) {
    RequestFullRedraw();
    RequestSound(kSoundClick);
    // The drawn card leaves the stock at once and waits in drawnCard until StepMove puts it on the
    // foundation.
    drawnCard = TakeFromStock(deck);
    state = kDraw;
    drawCounter = 0;
  } else {
    source = place;
    state = kPlay;
    playCounter = 0;
  }
}

// Over when the stock is empty and no column's top card can go.
bool CMiniGameGolf::NoMoveLeft() const {
  if (stockCount > 0) return false;
  for (int32_t c = 0; c < kColumns; ++c) {
    if (IsPlayable(c)) return false;
  }
  return true;
}

void CMiniGameGolf::DrawPiles(int32_t percent, bool marks) const {
  cards.Draw(places[kStock].x, places[kStock].y, stockCount > 0 ? CCardSheet::kBack : CCardSheet::kEmpty, percent);
  if (marks && hover == kStock) cards.DrawMark(places[kStock].x, places[kStock].y, 0);
  cards.Draw(places[kFoundation].x, places[kFoundation].y, foundation >= 0 ? foundation : CCardSheet::kEmpty, percent);
}

void CMiniGameGolf::DrawTableau(int32_t percent, int32_t skipped, bool marks) const {
  for (int32_t i = 0; i < kTableau; ++i) {
    const int32_t place = kFirstTableau + i;
    // The skipped place is the card in flight, which would otherwise also show at its old
    // position.
    if (tableau[i] < 0 || place == skipped) continue;
    cards.Draw(places[place].x, places[place].y, tableau[i], percent);
    if (marks && place == hover) cards.DrawMark(places[place].x, places[place].y, 0);
  }
}

void CMiniGameGolf::DrawLostTable() const {
  DrawPiles(60, false);
  DrawTableau(60, -1, false);
}

void CMiniGameGolf::DrawState(bool whole) const {
  switch (state) {
    case kIdle:
      if (whole) {
        DrawPiles(100, true);
        DrawTableau(100, -1, true);
      }
      break;
    case kDeal:
      DrawPiles(100, false);
      for (int32_t k = 0; k < kTableau && k <= dealCounter; ++k) {
        DrawDealt(places[kStock], places[kFirstTableau + k], k, kTableau, tableau[k]);
      }
      break;
    case kPlay: {
      DrawPiles(100, false);
      DrawTableau(100, source, false);
      // The card fades as it flies: with a duration of 20, counter 0 gives 100, clamped to 99,
      // counter 10 gives 75 and counter 20 gives 50.
      const int32_t percent = std::clamp((playDuration - playCounter) * 50 / playDuration + 50, 1, 99);
      cards.DrawBetween(places[source], places[kFoundation], playCounter, playDuration, tableau[source - kFirstTableau],
                        percent);
      break;
    }
    case kDraw:
      DrawPiles(100, false);
      DrawTableau(100, -1, false);
      DrawTurned(places[kStock], places[kFoundation], drawCounter, drawDuration, drawnCard);
      break;
    default:
      break;
  }
}

}  // namespace tsumugi
