#include "modes/minigames/CMiniGamePyramid.h"

#include <algorithm>

namespace tsumugi {
namespace {

constexpr int32_t kKing = 12;
// Two ranks of one pair (face values summing to 13).
constexpr int32_t kPairRanks = 11;
constexpr int32_t kRecycleTail = 10;

}  // namespace

CMiniGamePyramid::CMiniGamePyramid(CAllMiniGame* set, int32_t count, const SMiniGameParam* params)
    : CMiniGameBase(set, count, params) {
  cards.Take(set);
  const int32_t w = ScreenWidth();
  const int32_t h = ScreenHeight();
  const int32_t cw = cards.cardWidth;
  const int32_t ch = cards.cardHeight;
  const int32_t m = std::max(0, std::min((w - 7 * cw) / 7, 3 * cw / 4));
  const int32_t nextX = ParamOr(kParamNextX, cw - (cw - m) / 2);
  const int32_t nextY = ParamOr(kParamNextY, (h - ch - 16) / 6);
  const int32_t startX = ParamOr(kParamStartX, w / 2 - cw / 2 - 6 * nextX);
  const int32_t startY = ParamOr(kParamStartY, 8);
  places[kStock] = {startX, startY};
  places[kWaste] = {startX + 2 * nextX, startY};
  for (int32_t r = 0; r < 7; ++r) {
    for (int32_t k = 0; k <= r; ++k) {
      places[kFirstCard + r * (r + 1) / 2 + k] = {startX + (6 - r) * nextX + 2 * k * nextX, startY + r * nextY};
    }
  }
}

int32_t CMiniGamePyramid::RowOf(int32_t i) {
  int32_t r = 0;
  while ((r + 1) * (r + 2) / 2 <= i) ++r;
  return r;
}

bool CMiniGamePyramid::IsFree(int32_t i) const {
  if (i < 0 || i >= kPyramidSize) return false;
  if (i >= 21) return true;
  const int32_t r = RowOf(i);
  return pyramid[i + r + 1] == -1 && pyramid[i + r + 2] == -1;
}

int32_t CMiniGamePyramid::CardAt(int32_t place) const {
  if (place == kStock) return stockCount > 0 ? stock[stockCount - 1] : -1;
  if (place == kWaste) return wasteCount > 0 ? waste[wasteCount - 1] : -1;
  const int32_t i = place - kFirstCard;
  return i >= 0 && i < kPyramidSize ? pyramid[i] : -1;
}

int CMiniGamePyramid::Init() {
  RequestFullRedraw();
  cleared = 0;
  selected = -1;
  CCardSheet::Shuffle(stock, kDeckSize);
  stockCount = kDeckSize;
  wasteCount = 0;
  hover = previousHover = -1;
  recyclesLeft = 1;
  for (int32_t i = 0; i < kPyramidSize; ++i) pyramid[i] = stock[--stockCount];
  state = kDeal;
  dealCounter = 0;
  return -1;
}

bool CMiniGamePyramid::StockCanAct() const { return stockCount > 0 || (wasteCount > 0 && recyclesLeft > 0); }

void CMiniGamePyramid::ClearSelection() {
  state = kIdle;
  selected = hover = previousHover = -1;
  RequestFullRedraw();
}

void CMiniGamePyramid::StartRemoval(int32_t first, int32_t second) {
  removedFirst = first;
  removedSecond = second;
  removeCounter = 0;
  state = kRemove;
  RequestFullRedraw();
}

int CMiniGamePyramid::Calcu() {
  if (cleared || gameOver) return -1;
  switch (state) {
    case kIdle:
      CalcuIdle();
      break;
    case kDeal:
      if (StepAnimation(&dealCounter, dealDuration)) ClearSelection();
      break;
    case kRemove:
      if (StepAnimation(&removeCounter, removeDuration)) {
        for (int32_t place : {removedFirst, removedSecond}) {
          if (place == kWaste && wasteCount > 0) --wasteCount;
          if (place >= kFirstCard) pyramid[place - kFirstCard] = -1;
        }
        if (std::all_of(pyramid, pyramid + kPyramidSize, [](int32_t c) { return c == -1; })) {
          cleared = 1;
          RequestSound(kSoundClear);
        } else {
          EndMove();
        }
      }
      break;
    case kDraw:
      if (StepAnimation(&drawCounter, drawDuration)) {
        waste[wasteCount++] = drawnCard;
        EndMove();
      }
      break;
    case kRecycle:
      if (StepAnimation(&recycleCounter, recycleDuration)) {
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
  return -1;
}

void CMiniGamePyramid::CalcuIdle() {
  previousHover = hover;
  hover = -1;
  const int32_t mx = MouseX();
  const int32_t my = MouseY();
  if (cards.Holds(places[kStock].x, places[kStock].y, mx, my) && StockCanAct()) {
    if (selected == -1) hover = kStock;
  } else if (wasteCount > 0 && cards.Holds(places[kWaste].x, places[kWaste].y, mx, my)) {
    hover = kWaste;
  } else {
    for (int32_t i = kPyramidSize - 1; i >= 0; --i) {
      const SPoint& p = places[kFirstCard + i];
      if (pyramid[i] != -1 && cards.Holds(p.x, p.y, mx, my) && IsFree(i)) {
        hover = kFirstCard + i;
        break;
      }
    }
  }
  if (hover != previousHover) RequestFullRedraw();
  if (RightClicked() && selected != -1) {
    ClearSelection();
    return;
  }
  if (!LeftClicked() || hover == -1) return;
  if (hover == kStock) {
    RequestFullRedraw();
    RequestSound(kSoundClick);
    if (stockCount == 0) {
      state = kRecycle;
      recycleCounter = 0;
      recycleDuration = wasteCount + kRecycleTail;
    } else {
      drawnCard = stock[--stockCount];
      state = kDraw;
      drawCounter = 0;
    }
  } else if (hover == selected) {
    RequestSound(kSoundClick);
    ClearSelection();
  } else if (selected == -1) {
    if (CCardSheet::Rank(CardAt(hover)) == kKing) {
      RequestSound(kSoundGood);
      StartRemoval(hover, -1);
    } else {
      selected = hover;
      RequestSound(kSoundClick);
      RequestFullRedraw();
    }
  } else if (CCardSheet::Rank(CardAt(hover)) + CCardSheet::Rank(CardAt(selected)) == kPairRanks) {
    RequestSound(kSoundGood);
    StartRemoval(selected, hover);
  } else {
    RequestSound(kSoundBad);
  }
}

// With the stock empty and no recycle possible: over unless a king is free or
// on the waste, or two of those cards sum to 13.
bool CMiniGamePyramid::IsOver() const {
  if (cleared || stockCount > 0 || (recyclesLeft > 0 && wasteCount > 0)) return false;
  int32_t values[kPyramidSize + 1];
  int32_t count = 0;
  if (wasteCount > 0) values[count++] = CCardSheet::Rank(waste[wasteCount - 1]) + 1;
  for (int32_t i = 0; i < kPyramidSize; ++i) {
    if (pyramid[i] != -1 && IsFree(i)) values[count++] = CCardSheet::Rank(pyramid[i]) + 1;
  }
  for (int32_t a = 0; a < count; ++a) {
    if (values[a] == 13) return false;
    for (int32_t b = a + 1; b < count; ++b) {
      if (values[a] + values[b] == 13) return false;
    }
  }
  return true;
}

void CMiniGamePyramid::EndMove() {
  if (IsOver()) {
    gameOver = 1;
    RequestSound(kSoundGameOver);
    return;
  }
  ClearSelection();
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

void CMiniGamePyramid::DrawWaste(int32_t card, int32_t percent, bool marks) const {
  const SPoint& p = places[kWaste];
  cards.Draw(p.x, p.y, card >= 0 ? card : CCardSheet::kEmpty, percent);
  if (marks && card >= 0) DrawMarks(kWaste);
}

void CMiniGamePyramid::DrawPyramid(int32_t percent, bool marks, bool removing) const {
  const int32_t fading = std::clamp((removeDuration - removeCounter) * 100 / removeDuration, 1, 99);
  for (int32_t i = 0; i < kPyramidSize; ++i) {
    if (pyramid[i] == -1) continue;
    const int32_t place = kFirstCard + i;
    const bool removed = removing && (place == removedFirst || place == removedSecond);
    cards.Draw(places[place].x, places[place].y, pyramid[i], removed ? fading : percent);
    if (marks) DrawMarks(place);
  }
}

int CMiniGamePyramid::Print() {
  if (cleared || gameOver) {
    RequestFullRedraw();
    PutFirstPicture();
    if (gameOver) {
      DrawStock(60, false);
      DrawWaste(CardAt(kWaste), 60, false);
      DrawPyramid(60, false, false);
    }
    return -1;
  }
  if (state != kIdle) RequestFullRedraw();
  if (FullRedrawPending()) PutFirstPicture();
  switch (state) {
    case kIdle:
      if (FullRedrawPending()) {
        DrawStock(100, true);
        DrawWaste(CardAt(kWaste), 100, true);
        DrawPyramid(100, true, false);
      }
      break;
    case kDeal: {
      DrawStock(100, false);
      DrawWaste(CardAt(kWaste), 100, false);
      const int32_t d = std::max(1, dealDuration - kPyramidSize);
      for (int32_t k = 0; k < kPyramidSize; ++k) {
        if (dealCounter < k) continue;
        cards.DrawBetween(places[kStock], places[kFirstCard + k], std::min(dealCounter - k, d), d, pyramid[k], 100);
      }
      break;
    }
    case kRemove: {
      DrawStock(100, false);
      const bool wasteGoes = removedFirst == kWaste || removedSecond == kWaste;
      if (wasteGoes) {
        DrawWaste(wasteCount > 1 ? waste[wasteCount - 2] : -1, 100, false);
        const int32_t fading = std::clamp((removeDuration - removeCounter) * 100 / removeDuration, 1, 99);
        cards.Draw(places[kWaste].x, places[kWaste].y, CardAt(kWaste), fading);
      } else {
        DrawWaste(CardAt(kWaste), 100, false);
      }
      DrawPyramid(100, false, true);
      break;
    }
    case kDraw: {
      DrawStock(100, false);
      DrawWaste(CardAt(kWaste), 100, false);
      const int32_t d = drawDuration;
      const int32_t t = std::clamp(drawCounter, 0, d);
      cards.DrawBetween(places[kStock], places[kWaste], t, d, drawnCard, std::min(100, t * 70 / d + 30));
      DrawPyramid(100, false, false);
      break;
    }
    case kRecycle: {
      cards.Draw(places[kStock].x, places[kStock].y, CCardSheet::kBack, 100);
      cards.Draw(places[kWaste].x, places[kWaste].y, CCardSheet::kEmpty, 100);
      for (int32_t i = 0; i < wasteCount; ++i) {
        const int32_t p = recycleCounter - kRecycleTail + i;
        if (p < 0 || p > kRecycleTail) continue;
        cards.DrawBetween(places[kWaste], places[kStock], p, kRecycleTail, waste[i], 30 + 7 * p);
      }
      DrawPyramid(100, false, false);
      break;
    }
    default:
      break;
  }
  return -1;
}

}  // namespace tsumugi
