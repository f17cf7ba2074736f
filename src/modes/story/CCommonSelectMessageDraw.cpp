// The choice mode's layout (normal, scrolling and special), its drawing each
// frame, the cursor animation, the time-limit display and the pointer moved
// onto a row.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/CGameCallBack.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/story/CCommonSelectMessage.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "ui/CGameMouse.h"
#include "ui/CMouseState.h"
#include "ui/CNumberPrint.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {

namespace {

constexpr int32_t kLineStep = 40;
constexpr int32_t kSpacing = 1;
constexpr int32_t kOutline = 0;

bool Usable(const CPicture* picture) { return picture && picture->loaded; }

// Goes in a straight line from `from` at t = 0 to `to` at t = span: 255 to 55 with t = 3 of 10
// gives 195. The product is taken in 64 bits, and span must not be 0.
int32_t Channel(int32_t from, int32_t to, int64_t t, int64_t span) {
  return static_cast<int32_t>(from + (int64_t{to} - from) * t / span);
}

}  // namespace

// Cells are counted left to right, then downwards. In a 300 x 200 picture with 100 x 100 cells,
// frame 4 is column 1, row 1. Negative frames count as 0 and rows past the end stop at the last.
// The sizes are raised to at least 1, so a null picture gives cell 0, 0 with no division by zero.
SStripCell GetStripCell(int32_t frame, const CPicture* picture, int32_t cellWidth, int32_t cellHeight) {
  const int32_t width = picture ? picture->width : 0;
  const int32_t height = picture ? picture->height : 0;
  const int32_t cols = std::max(1, width / std::max(1, cellWidth));
  const int32_t rows = std::max(1, height / std::max(1, cellHeight));
  const int32_t f = std::max(0, frame);
  return SStripCell{f % cols, std::min(f / rows, rows - 1)};
}

// --- layout ----------------------------------------------------------------------------

bool CCommonSelectMessage::IsSpecialLayout() const {
  // The special tables hold layouts for 1 .. N choices only: more choices
  // than that are laid out normally.
  return settings.useSpecialNumber > 0 && layoutValue != 0 && choiceCount <= settings.useSpecialNumber &&
         !specialX.empty();
}

// Counts the rows that have room on the screen. It can exceed the number of choices, which is why
// HitTest checks both bounds.
int32_t CCommonSelectMessage::RowCount() const {
  return IsSpecialLayout() ? choiceCount : std::max(0, settings.messagePrintGyo - headerCount);
}

// The number of different scroll offsets, at least 1. With 7 choices, 1 header line and 5 message
// lines there are 4 offsets, 0 to 3, and offset 3 shows choices 3 to 6.
int32_t CCommonSelectMessage::ScrollPositions() const {
  return std::max(1, choiceCount + headerCount + 1 - settings.messagePrintGyo);
}

// Calcu advances appearCounter and takes no choice while this holds; Print leaves the cursor
// animation standing and PrintRow shows only a band of the text.
bool CCommonSelectMessage::Appearing() const {
  return settings.firstAppearType != 0 && appearCounter < settings.firstAppearTime;
}

const SSelectMessageSettings::SAnime& CCommonSelectMessage::Anime() const {
  return IsSpecialLayout() ? settings.specialAnime : settings.anime;
}

int32_t CCommonSelectMessage::TextSize() const {
  return IsSpecialLayout() ? settings.specialFontSize : settings.fontSize;
}

// Takes a screen row. In the normal layout the header lines come first: with Y 400, a step of 30
// and 1 header line, row 2 lies at 490. In the special layout rows and choices are the same, and a
// row outside them gives a default point.
SScreenPoint CCommonSelectMessage::GetRowPosition(int32_t row) const {
  const SSelectMessageSettings& s = settings;
  if (!IsSpecialLayout()) {
    return SScreenPoint{s.messagePrintX, s.messagePrintY + (headerCount + row) * s.messageNextY};
  }
  if (row < 0 || row >= choiceCount) return SScreenPoint{};
  // The tables hold one block for each choice count, each useSpecialNumber entries long. With
  // blocks of 4, row 1 of 3 choices is entry (3 - 1) * 4 + 1 = 9.
  const size_t at = static_cast<size_t>(choiceCount - 1) * s.useSpecialNumber + row;
  SScreenPoint p{specialX[at] + s.specialMessagePrintX, specialY[at] + s.specialMessagePrintY};
  if (s.centeringFlag) {
    const CMessagePrinter* printer = game_ ? game_->GetMessagePrinter() : nullptr;
    const int32_t c = printer ? printer->MeasureMessage(texts[headerCount + row]) : 0;
    // Each measured unit is a font size plus one pixel wide, and the + 1 takes off the gap after
    // the last. An area of 400, size 24 and 10 units give (400 - 250 + 1) / 2 = 75.
    p.x += static_cast<int32_t>((int64_t{s.centerAreaSizeX} - int64_t{s.specialFontSize + 1} * c + 1) / 2);
  }
  return p;
}

// The one rectangle behind hit testing, moving the pointer, drawing the cursor and redrawing a
// row, so these agree on where a row is.
void CCommonSelectMessage::CursorBox(int32_t row, int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
  const SScreenPoint p = GetRowPosition(row);
  const bool special = IsSpecialLayout();
  *x = p.x + (special ? settings.specialCursorDeltaX : settings.cursorDeltaX);
  *y = p.y + (special ? settings.specialCursorDeltaY : settings.cursorDeltaY);
  *w = special ? settings.specialCursorSizeX : settings.cursorSizeX;
  *h = special ? settings.specialCursorSizeY : settings.cursorSizeY;
}

// Returns a screen row without scrollOffset, or -1. The right and bottom edges lie outside the
// box, and where boxes overlap the lowest row number wins. The differences are 64-bit so that
// extreme coordinates cannot overflow.
int32_t CCommonSelectMessage::HitTest(int32_t x, int32_t y) const {
  const int32_t rows = RowCount();
  for (int32_t r = 0; r < rows && r < choiceCount; ++r) {
    int32_t left, top, width, height;
    CursorBox(r, &left, &top, &width, &height);
    const int64_t dx = int64_t{x} - left;
    const int64_t dy = int64_t{y} - top;
    if (dx >= 0 && dx < width && dy >= 0 && dy < height) return r;
  }
  return -1;
}

int CCommonSelectMessage::GetOnButton(int32_t x, int32_t y) { return HitTest(x, y); }

// Aims at the middle of the row's box, less the drawn pointer's hot point: a box at 100, 60 wide,
// with a hot point of 4 gives x = 126. Rows off the screen are ignored.
void CCommonSelectMessage::MoveMouseToItem(int32_t row) {
  if (!game_ || row < 0 || row >= RowCount()) return;
  int32_t x, y, w, h;
  CursorBox(row, &x, &y, &w, &h);
  int32_t px = x + w / 2;
  int32_t py = y + h / 2;
  if (const CGameMouse* drawn = game_->GetGameMouse()) {
    px -= drawn->hotPointX;
    py -= drawn->hotPointY;
  }
  game_->WarpMouseToGamePoint(px, py);
  // The game's mouse record follows the pointer at once.
  if (mouse_) {
    // Without this the hit test later in the same Calcu would still use the old position and light
    // the old row.
    mouse_->x = px;
    mouse_->y = py;
  }
}

// --- the cursor animation ------------------------------------------------------------------

void CCommonSelectMessage::StepCursorAnime() {
  const SSelectMessageSettings::SAnime& a = Anime();
  const int64_t p = std::max(1, a.patternNumber);
  const int64_t f = std::max(1, a.frame);
  // A reversing animation does not repeat its end frames: 4 patterns run 0 1 2 3 2 1, a length of
  // 6. A single pattern would give length 0, so it is raised to 1 to keep the remainder defined.
  const int64_t length = std::max<int64_t>(1, a.reverse ? 2 * p - 2 : p);
  animeCounter = static_cast<int32_t>((int64_t{animeCounter} + 1) % (f * length));
  if (animeCounter < 0) animeCounter = 0;
  int64_t frame = animeCounter / f;
  int64_t next = (frame + 1) % length;
  if (a.reverse) {
    // Folds the way back onto the patterns: with 4 patterns, step 4 shows frame 2 and step 5 shows
    // frame 1.
    if (frame >= p) frame = 2 * p - frame - 2;
    if (next >= p) next = 2 * p - next - 2;
  }
  animeFrameNow = static_cast<int32_t>(frame);
  animeNext = static_cast<int32_t>(next);
  // The share of the current frame in percent, the rest going to animeNext. With 4 steps to a
  // frame it runs 100, 75, 50, 25.
  animeBlend = static_cast<int32_t>(100 - std::min<int64_t>(100, std::max<int64_t>(0, (animeCounter % f) * 100 / f)));
}

// --- drawing ---------------------------------------------------------------------------------

namespace {

// Asked again at several points of Print rather than kept, because Print may itself set fullRedraw
// in between.
bool WholeFrame() { return DirtyRectList.fullRedraw != 0 || FullRedraw.alwaysFull != 0; }

}  // namespace

// What the drawing shows: the rows, the lit row and the frame of its cursor
// (the second frame and the blend only where the cursor cross-fades).
std::array<int32_t, 11> CCommonSelectMessage::Look() const {
  // With no lit row the cursor's entries are held at fixed values, so an animation that nobody
  // sees does not change the look.
  const bool lit = hoveredRow >= 0;
  const bool fades = lit && Anime().printType != 0;
  // The order matters: Print treats the first four entries as the cursor's and compares the rest
  // from the fifth on. The closing 1 keeps an all-zero record from ever equaling a look.
  return {hoveredRow,
          lit ? animeFrameNow : 0,
          fades ? animeNext : 0,
          fades ? animeBlend : 100,
          Appearing() ? appearCounter : -1,
          windowHidden,
          scrollOffset,
          game_ ? game_->GetSystemParam(106) : 0,
          choiceCount,
          headerCount,
          1};
}

// Settles first how much must be drawn: everything, the old and new lit rows, or nothing. A whole
// frame goes from back to front: background, window, rows, the second effect pass, then the time
// limit and the page buttons.
int CCommonSelectMessage::Print() {
  const bool special = IsSpecialLayout();
  const bool scrolling = !special && settings.useScrollFlag && scrollPositions > 0;
  if (special || (settings.useScrollFlag && scrollPositions > 0) || timeLimit > 0) SetAllPrintFlag();

  // The choice standing still draws nothing; when its look changed (or the
  // background is one left as it is) it is drawn whole, and so it is when a
  // layer under it changes.
  // Where only the lit row or its cursor's frame changed, those rows alone are
  // drawn again over what lay under them.
  const int32_t mode = settings.backPrintMode;
  const std::array<int32_t, 11> look = Look();
  // Redrawing only the lit rows needs the pixels saved by the last whole frame, hence rowsSaved_.
  // Skipping four entries leaves out the lit row, its two frames and the blend.
  const bool cursorOnly = std::equal(look.begin() + 4, look.end(), shownLook_.begin() + 4) && rowsSaved_ &&
                          !special && !scrolling && timeLimit == 0 && !TopLayerShown();
  // A mode outside 0 .. 2 draws no background here, so the choice is drawn whole every time.
  if (mode < 0 || mode > 2 || (look != shownLook_ && !cursorOnly)) DirtyRectList.fullRedraw = 1;
  if (mode == 0 || mode == 1) {
    if (screenPicture_ && WholeFrame()) screenPicture_->PutAll(0, 0, 0);
  } else if (mode == 2 && game_) {
    game_->CalcuEffect();
    game_->AdvanceEffect(1);
    game_->PrintEffect(0);
  }
  if (!WholeFrame()) {
    if (look != shownLook_) {
      // The row that lost the cursor is cleaned before the new one is drawn. If only the animation
      // frame changed, the row is drawn once; a row of -1 is ignored by RedrawRow.
      if (shownLook_[0] != hoveredRow) RedrawRow(shownLook_[0]);
      RedrawRow(hoveredRow);
      shownLook_ = look;
    }
    // Steps after drawing, so what was drawn matches the frame recorded in shownLook_.
    if (!Appearing()) StepCursorAnime();
    if (mode == 2 && game_) game_->PrintEffect(1);
    if (!windowHidden && game_ && !(timeLimit > 0 && !settings.timeLimitOptionOk)) game_->RequestOptionButton();
    return -1;
  }
  shownLook_ = look;

  // Cleared before anything can save again: SaveUnderRows may give up early and a hidden window
  // saves nothing, and old pixels must not be put back later.
  rowsSaved_ = false;
  if (!windowHidden) {
    PrintWindow();
    if (special) PrintSpecialWindows();
    // Has to sit between the window and the rows: earlier the window would be missing from the
    // saved pixels, later they would contain text and cursor.
    if (!special) SaveUnderRows();
    PrintRows();
  }
  if (!Appearing()) StepCursorAnime();
  if (mode == 2 && game_) game_->PrintEffect(1);
  if (!windowHidden && game_) {
    if (!(timeLimit > 0 && !settings.timeLimitOptionOk)) game_->RequestOptionButton();
    if (timeLimit > 0) PrintTimeLimit();
  }
  if (scrolling && !windowHidden && pager_) pager_->Print();
  return -1;
}

// Header lines stay put while the choices scroll beneath them. With 4 message lines, 1 header
// line, 6 choices and offset 2, rows 0 to 2 show choices 2 to 4.
void CCommonSelectMessage::PrintRows() {
  const bool special = IsSpecialLayout();
  for (int32_t i = 0; i < headerCount; ++i) PrintRow(i, i, 1);
  const int32_t offset = special ? 0 : scrollOffset;
  for (int32_t r = 0; r < choiceCount; ++r) {
    if (!special && headerCount + r >= settings.messagePrintGyo) break;
    if (r + offset >= choiceCount) break;
    PrintRow(r, r + offset, 0);
  }
}

// Effects are drawn here only in background mode 2, so the other modes answer false. Print uses
// the answer to rule out redrawing single rows.
bool CCommonSelectMessage::TopLayerShown() const {
  if (settings.backPrintMode != 2 || !game_ || !game_->GetEffectHolder() || !game_->GetEffectHolder()->manager)
    return false;
  const CLayerRecord& top = game_->GetEffectHolder()->manager->records[CAllEffect::kTopLayer];
  return top.active && top.effect != -1;
}

// What lies under each row's cursor box once the background and the window are
// drawn, kept for the frames that draw only the lit rows again. Boxes that
// overlap or leave the screen are not kept (such a choice is drawn whole).
void CCommonSelectMessage::SaveUnderRows() {
  // An early return below may leave these lists partly filled; rowsSaved_ then stays false, as
  // Print set it, and keeps them from being used.
  rowBoxes_.clear();
  underRows_.clear();
  const int32_t rows = std::min(RowCount(), choiceCount);
  for (int32_t r = 0; r < rows; ++r) {
    SRowBox b;
    CursorBox(r, &b.x, &b.y, &b.w, &b.h);
    if (b.w <= 0 || b.h <= 0 || b.x < 0 || b.y < 0 || b.x + b.w > ScreenPixels.width ||
        b.y + b.h > ScreenPixels.height || !ScreenPixels.pixels)
      return;
    for (const SRowBox& o : rowBoxes_) {
      // Boxes that merely touch do not count as overlapping.
      if (b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h) return;
    }
    // All boxes share one pixel list, and `at` is where this one starts: after a first box of 200
    // x 30 the second starts at 6000.
    b.at = underRows_.size();
    for (int32_t y = b.y; y < b.y + b.h; ++y) {
      const uint32_t* row = ScreenPixels.pixels + static_cast<size_t>(y) * ScreenPixels.width + b.x;
      underRows_.insert(underRows_.end(), row, row + b.w);
    }
    rowBoxes_.push_back(b);
  }
  rowsSaved_ = true;
}

// Screen row `row` drawn again: its box put back as it was under the rows,
// then every row drawn clipped to the box, as a whole frame draws them.
void CCommonSelectMessage::RedrawRow(int32_t row) {
  // Covers -1 for no lit row as well as rows that were not saved.
  if (row < 0 || row >= static_cast<int32_t>(rowBoxes_.size())) return;
  const SRowBox& b = rowBoxes_[static_cast<size_t>(row)];
  for (int32_t y = 0; y < b.h; ++y) {
    const uint32_t* saved = underRows_.data() + b.at + static_cast<size_t>(y) * b.w;
    std::copy(saved, saved + b.w, ScreenPixels.pixels + static_cast<size_t>(b.y + y) * ScreenPixels.width + b.x);
  }
  // ClipWindow is shared by the drawing code, so it is narrowed within its present bounds and put
  // back afterwards; left narrowed, it would cut off later drawing.
  const SClipWindow clip = ClipWindow;
  ClipWindow = ClipWithin(clip, b.x, b.y, b.w, b.h);
  if (ClipWindow.left < ClipWindow.right && ClipWindow.top < ClipWindow.bottom) PrintRows();
  ClipWindow = clip;
  AddDirtyRect(b.x, b.y, b.w, b.h);
}

// A running time limit selects its own window settings. Parameter 106 is taken off 100 to give the
// opacity: 30 leaves 70 percent, 0 draws the window solid, and 100 or more draws nothing.
void CCommonSelectMessage::PrintWindow() {
  const SSelectMessageSettings::SWindow& w = timeLimit > 0 ? settings.timeLimitWindow : settings.window;
  if (!w.printFlag || !windowLoaded || !Usable(workPicture_) || !game_) return;
  const int32_t p = 100 - game_->GetSystemParam(106);
  if (p >= 100) {
    workPicture_->Put(w.printX, w.printY, 0, 0, w.sizeX, w.sizeY, 1);
  } else if (p > 0) {
    // A window without a mask plane is blended whole.
    if (!workPicture_->TransMaskPut(w.printX, w.printY, 0, 0, w.sizeX, w.sizeY, p)) {
      workPicture_->TransPut(w.printX, w.printY, 0, 0, w.sizeX, w.sizeY, p);
    }
  }
}

// Draws one picture cell behind each choice, at the bare table position; the message offsets that
// GetRowPosition adds apply to the text alone.
void CCommonSelectMessage::PrintSpecialWindows() {
  CPicture* picture = specialWindowPicture;
  if (!Usable(picture)) return;
  const SSelectMessageSettings& s = settings;
  const int32_t cols = std::max(1, picture->width / std::max(1, s.specialWindowSizeX));
  const int32_t rows = std::max(1, picture->height / std::max(1, s.specialWindowSizeY));
  for (int32_t j = 0; j < choiceCount; ++j) {
    int32_t v = j;
    // Choices without a variable, or whose variable is 0 or less, use the cell of their own index.
    // A positive value counts cells from 1, so 3 selects cell 2.
    const int32_t var = static_cast<size_t>(j) < specialVars.size() ? specialVars[static_cast<size_t>(j)] : -1;
    if (var >= 0 && game_) {
      const int32_t value = game_->GetVar(var);
      if (value > 0) v = value - 1;
    }
    const size_t at = static_cast<size_t>(choiceCount - 1) * s.useSpecialNumber + j;
    // Cells past the last row wrap around, where GetStripCell would stop: with 2 columns and 3
    // rows, cell 7 is column 1, row 0.
    picture->Put(specialX[at], specialY[at], (v % cols) * s.specialWindowSizeX,
                 ((v / cols) % rows) * s.specialWindowSizeY, s.specialWindowSizeX, s.specialWindowSizeY, 1);
  }
}

// row is the place on the screen and textRow the choice shown there; they differ by the scroll
// offset. For a header line both are its own index. In texts the header lines come first and the
// choices follow.
void CCommonSelectMessage::PrintRow(int32_t row, int32_t textRow, int32_t header) {
  CMessagePrinter* printer = game_ ? game_->GetMessagePrinter() : nullptr;
  int32_t x, y, bx, by, bw, bh, size;
  const char* text = nullptr;
  if (header) {
    if (row < 0 || row >= headerCount) return;
    x = bx = settings.messagePrintX;
    y = by = settings.messagePrintY + row * settings.messageNextY;
    bw = settings.cursorSizeX;
    bh = settings.cursorSizeY;
    size = settings.fontSize;
    text = texts[row];
  } else {
    if (row < 0 || textRow < 0 || textRow >= choiceCount) return;
    const SScreenPoint p = GetRowPosition(row);
    x = p.x;
    y = p.y;
    CursorBox(row, &bx, &by, &bw, &bh);
    size = TextSize();
    text = texts[headerCount + textRow];
    CPicture* cursor = IsSpecialLayout() ? specialCursorPicture : cursorPicture;
    // Compares screen rows, so the cursor keeps its place while the text scrolls under it. It is
    // drawn before the text and so lies beneath it.
    if (row == hoveredRow && Usable(cursor)) {
      const int32_t printType = Anime().printType;
      if (printType == 0 || animeBlend == 100) {
        // The animation frames are stacked downwards in the picture, each as tall as the cursor
        // box.
        cursor->Put(bx, by, 0, animeFrameNow * bh, bw, bh, 1);
      } else {
        cursor->ChangeTransPut(bx, by, 0, animeFrameNow * bh, bw, bh, animeBlend, 100 - animeBlend, cursor, 0,
                               animeNext * bh);
      }
    }
  }

  // While the rows appear only a band of each glyph row range is shown.
  int32_t clipTop = -1;
  // Once the rows have appeared, this 1 keeps the clipHeight test before printing true.
  int32_t clipHeight = 1;
  if (Appearing()) {
    const int32_t h = std::max(0, size);
    const int32_t total = std::max(1, settings.firstAppearTime);
    const int32_t t = std::min(appearCounter, total);
    switch (settings.firstAppearType) {
      case 1: {
        const int32_t half = h / 2;
        const int32_t k = static_cast<int32_t>(int64_t{half} * t / total);
        const int32_t first = std::max(0, half - k - 1);
        const int32_t last = std::min(half + k, h - 1);
        clipTop = first;
        clipHeight = last - first + 1;
        break;
      }
      case 2:
        // The band grows downwards from the top edge.
        clipTop = 0;
        clipHeight = static_cast<int32_t>(int64_t{h} * t / total);
        break;
      case 3:
        // The band grows upwards from the bottom: at size 24 and a quarter of the time it is 6
        // high and starts at 18.
        clipHeight = static_cast<int32_t>(int64_t{h} * t / total);
        clipTop = h - clipHeight;
        break;
      default:
        clipTop = 0;
        clipHeight = h;
        break;
    }
  }
  // In the first frame of types 2 and 3 the band is still 0 high and no text is drawn.
  if (printer && printer->renderer && text[0] && clipHeight > 0) {
    printer->renderer->SetFontSize(size);
    printer->PrintMessage(0, kPrintAll, x, y, text, size, 255, 255, 255, kSpacing, kLineStep, kOutline, clipTop,
                          clipHeight);
  }
  AddDirtyRect(bx, by, bw, bh);
}

// Draws what remains as a plain bar, a picture bar, a single cell or two blended cells, by
// timerPrintType, with the digits on top.
void CCommonSelectMessage::PrintTimeLimit() {
  const SSelectMessageSettings& s = settings;
  // Bars and cells work in steps of 100, so a limit of 5000 gives 50 steps. A limit under 100
  // gives 0, which is why span is at least 1.
  const int64_t total = timeLimit / 100;
  const int64_t left = std::max(0, remainingTime) / 100;
  const int64_t span = std::max<int64_t>(1, total);
  const int32_t type = s.timerPrintType;
  if (type == 1 || type == 2) {
    const int32_t w = s.timerPicSizeX;
    const int32_t h = s.timerPicSizeY;
    int32_t x = s.timerPrintX, y = s.timerPrintY, sx = 0, sy = 0, vw = w, vh = h;
    // Cases 0 to 3 keep the bottom, left, top and right edge in place. Moving the source along
    // with the target makes the bar shrink without its picture sliding: at height 100 with 20 of
    // 50 left, case 0 shows 40 lines, both starts moved by 60.
    switch (s.timerBarHoukou) {
      case 0:
        vh = static_cast<int32_t>(left * h / span);
        y += h - vh;
        sy += h - vh;
        break;
      case 1:
        vw = static_cast<int32_t>(left * w / span);
        break;
      case 2:
        vh = static_cast<int32_t>(left * h / span);
        break;
      case 3:
        vw = static_cast<int32_t>(left * w / span);
        x += w - vw;
        sx += w - vw;
        break;
      default:
        break;
    }
    if (type == 1) {
      if (vw > 0 && vh > 0) {
        // t is the time used up, so the bar starts in timerColor1 and nears timerColor2 as time
        // runs out.
        const int64_t t = std::min(std::max<int64_t>(0, total - left), total);
        BoxFill(x, y, vw, vh, Channel(s.timerColor1[0], s.timerColor2[0], t, span),
                Channel(s.timerColor1[1], s.timerColor2[1], t, span),
                Channel(s.timerColor1[2], s.timerColor2[2], t, span));
      }
    } else if (Usable(timerPicture) && vw > 0 && vh > 0) {
      timerPicture->Put(x, y, sx, sy, vw, vh, 1);
    }
  } else if ((type == 3 || type == 4) && Usable(timerPicture)) {
    const int64_t n = std::max(1, s.timerPicNumber);
    const int32_t cw = s.timerPicSizeX;
    const int32_t ch = s.timerPicSizeY;
    auto cell = [&](int64_t frame) { return GetStripCell(static_cast<int32_t>(frame), timerPicture, cw, ch); };
    if (type == 3) {
      // The cell follows the share left: with 10 cells, 20 of 50 gives cell 4. The full time would
      // give 10, one past the end, and is held at 9.
      const int64_t frame = std::min(std::max<int64_t>(0, left * n / span), n - 1);
      const SStripCell c = cell(frame);
      timerPicture->Put(s.timerPrintX, s.timerPrintY, c.column * cw, c.row * ch, cw, ch, 1);
    } else {
      // Spreads the time over the gaps between cells. With 6 cells and 50 steps each gap is 10, so
      // 37 left falls 7 into gap 3: cell 3 is drawn at 30 percent and cell 4 at 70.
      const int64_t step = n > 1 ? std::max<int64_t>(1, total / (n - 1)) : 1;
      const int64_t k = left / step;
      int64_t frame = n - 1;
      int64_t sub = 0;
      // Time beyond the last gap, left over by the rounding, shows the last cell unblended, so
      // frame + 1 below stays within the cells.
      if (k < n - 1) {
        frame = k;
        sub = left % step;
      }
      const SStripCell a = cell(frame);
      if (sub == 0) {
        timerPicture->Put(s.timerPrintX, s.timerPrintY, a.column * cw, a.row * ch, cw, ch, 1);
      } else {
        const SStripCell b = cell(frame + 1);
        const int32_t percent = static_cast<int32_t>((step - sub) * 100 / step);
        timerPicture->ChangeTransPut(s.timerPrintX, s.timerPrintY, a.column * cw, a.row * ch, cw, ch, percent,
                                     100 - percent, timerPicture, b.column * cw, b.row * ch);
      }
    }
  }
  const int32_t remaining = std::max(0, remainingTime);
  if (s.timerTimePrintFlag >= 2 && timeNumbers[0] && timeNumbers[0]->picture) {
    timeNumbers[0]->Print(s.timerTimePrintX, s.timerTimePrintY, remaining / 1000);
  }
  if (s.timerTimePrintFlag >= 3 && timeNumbers[1] && timeNumbers[1]->picture) {
    // The second number is the part below 1000, cut to the digits wanted: with 12345 remaining the
    // first shows 12, and this one 345, 34 for flag 4 or 3 for flag 5.
    const int32_t d = s.timerTimePrintFlag == 4 ? 10 : s.timerTimePrintFlag == 5 ? 100 : 1;
    timeNumbers[1]->Print(s.timerTimePrintX2, s.timerTimePrintY2, (remaining % 1000) / d);
  }
}

}  // namespace tsumugi
