#include "modes/minigames/CMiniGameGolf.h"

#include <algorithm>

namespace tsumugi {
namespace {

// The animation draws the tableau card k from frame k on.
constexpr int32_t kDealTail = 35;

}  // namespace

CMiniGameGolf::CMiniGameGolf(CAllMiniGame* set, int32_t count, const SMiniGameParam* params)
    : CMiniGameBase(set, count, params) {
  cards.Take(set);
  const int32_t w = ScreenWidth();
  const int32_t h = ScreenHeight();
  const int32_t cw = cards.cardWidth;
  const int32_t ch = cards.cardHeight;
  const int32_t gap = (w - kColumns * cw) / kColumns;
  const int32_t border = gap / 2;
  const int32_t rowStep = (h - ch - 16) / 6;
  for (int32_t c = 0; c < kColumns; ++c) {
    for (int32_t r = 0; r < kRows; ++r) {
      places[kFirstTableau + kRows * c + r] = {border + c * (cw + gap), 8 + r * rowStep};
    }
  }
  places[kStock] = {border + 4 * (cw + gap), 4 * rowStep + ch + 16};
  places[kFoundation] = {border + 3 * (cw + gap), 4 * rowStep + ch + 16};
}

int CMiniGameGolf::Init() {
  RequestFullRedraw();
  cleared = 0;
  CCardSheet::Shuffle(deck, kDeckSize);
  stockCount = kDeckSize;
  foundation = deck[--stockCount];
  for (int32_t i = 0; i < kTableau; ++i) tableau[i] = deck[--stockCount];
  std::fill(heights, heights + kColumns, kRows);
  state = kDeal;
  dealCounter = 0;
  hover = previousHover = -1;
  return -1;
}

bool CMiniGameGolf::IsPlayable(int32_t column) const {
  if (column < 0 || column >= kColumns || heights[column] <= 0) return false;
  const int32_t card = tableau[kRows * column + heights[column] - 1];
  if (card < 0) return false;
  if (CCardSheet::IsJoker(card) || foundation < 0 || CCardSheet::IsJoker(foundation)) return true;
  const int32_t d = ((CCardSheet::Rank(card) - CCardSheet::Rank(foundation)) % 13 + 13) % 13;
  return d == 1 || d == 12;
}

int CMiniGameGolf::Calcu() {
  if (cleared || gameOver) return -1;
  switch (state) {
    case kIdle:
      CalcuIdle();
      break;
    case kDeal:
      if (StepAnimation(&dealCounter, dealDuration)) {
        state = kIdle;
        hover = previousHover = -1;
        RequestFullRedraw();
      }
      break;
    case kPlay:
      if (StepAnimation(&playCounter, playDuration)) {
        const int32_t entry = source - kFirstTableau;
        foundation = tableau[entry];
        tableau[entry] = -1;
        --heights[entry / kRows];
        if (std::all_of(heights, heights + kColumns, [](int32_t n) { return n <= 0; })) {
          cleared = 1;
          RequestSound(kSoundClear);
        } else {
          EndMove();
        }
      }
      break;
    case kDraw:
      if (StepAnimation(&drawCounter, drawDuration)) {
        foundation = drawnCard;
        EndMove();
      }
      break;
    default:
      break;
  }
  return -1;
}

void CMiniGameGolf::CalcuIdle() {
  previousHover = hover;
  hover = -1;
  const int32_t mx = MouseX();
  const int32_t my = MouseY();
  if (cards.Holds(places[kStock].x, places[kStock].y, mx, my)) {
    if (stockCount > 0) hover = kStock;
  } else {
    for (int32_t c = 0; c < kColumns; ++c) {
      if (heights[c] <= 0) continue;
      const int32_t place = kFirstTableau + kRows * c + heights[c] - 1;
      if (cards.Holds(places[place].x, places[place].y, mx, my) && IsPlayable(c)) {
        hover = place;
        break;
      }
    }
  }
  if (hover != previousHover) RequestFullRedraw();
  if (!LeftClicked() || hover == -1) return;
  if (hover == kStock) {
    RequestFullRedraw();
    RequestSound(kSoundClick);
    drawnCard = deck[--stockCount];
    state = kDraw;
    drawCounter = 0;
  } else {
    source = hover;
    state = kPlay;
    playCounter = 0;
  }
}

// After a card reached the foundation: over when nothing can move any more.
void CMiniGameGolf::EndMove() {
  bool playable = false;
  for (int32_t c = 0; c < kColumns && !playable; ++c) playable = IsPlayable(c);
  if (!cleared && stockCount == 0 && !playable) {
    gameOver = 1;
    RequestSound(kSoundGameOver);
    return;
  }
  state = kIdle;
  hover = previousHover = -1;
  RequestFullRedraw();
}


void CMiniGameGolf::DrawPiles(int32_t percent, bool marks) const {
  cards.Draw(places[kStock].x, places[kStock].y, stockCount > 0 ? CCardSheet::kBack : CCardSheet::kEmpty, percent);
  if (marks && hover == kStock) cards.DrawMark(places[kStock].x, places[kStock].y, 0);
  cards.Draw(places[kFoundation].x, places[kFoundation].y, foundation >= 0 ? foundation : CCardSheet::kEmpty, percent);
}

void CMiniGameGolf::DrawTableau(int32_t percent, int32_t skipped, bool marks) const {
  for (int32_t i = 0; i < kTableau; ++i) {
    const int32_t place = kFirstTableau + i;
    if (tableau[i] < 0 || place == skipped) continue;
    cards.Draw(places[place].x, places[place].y, tableau[i], percent);
    if (marks && place == hover) cards.DrawMark(places[place].x, places[place].y, 0);
  }
}

int CMiniGameGolf::Print() {
  if (cleared || gameOver) {
    RequestFullRedraw();
    PutFirstPicture();
    if (gameOver) {
      DrawPiles(60, false);
      DrawTableau(60, -1, false);
    }
    return -1;
  }
  if (state != kIdle) RequestFullRedraw();
  if (FullRedrawPending()) PutFirstPicture();
  switch (state) {
    case kIdle:
      if (FullRedrawPending()) {
        DrawPiles(100, true);
        DrawTableau(100, -1, true);
      }
      break;
    case kDeal: {
      DrawPiles(100, false);
      const int32_t d = std::max(1, dealDuration - kDealTail);
      for (int32_t k = 0; k < kTableau; ++k) {
        if (dealCounter < k) continue;
        cards.DrawBetween(places[kStock], places[kFirstTableau + k], std::min(dealCounter - k, d), d, tableau[k], 100);
      }
      break;
    }
    case kPlay: {
      DrawPiles(100, false);
      DrawTableau(100, source, false);
      const int32_t percent = std::clamp((playDuration - playCounter) * 50 / playDuration + 50, 1, 99);
      cards.DrawBetween(places[source], places[kFoundation], playCounter, playDuration, tableau[source - kFirstTableau],
                        percent);
      break;
    }
    case kDraw: {
      DrawPiles(100, false);
      DrawTableau(100, -1, false);
      const int32_t d = std::max(1, drawDuration);
      const int32_t t = std::clamp(drawCounter, 0, d);
      cards.DrawBetween(places[kStock], places[kFoundation], t, d, drawnCard, std::min(100, t * 70 / d + 30));
      break;
    }
    default:
      break;
  }
  return -1;
}

}  // namespace tsumugi
