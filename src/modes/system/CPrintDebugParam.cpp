/*
 * Lays out and draws a page of script variables with a cursor. The settings are read once in the
 * constructor; afterwards the key methods change only the cursor, the box state or the variable
 * under the cursor. The page is not stored: Page derives it from cursor and perPage on each call,
 * and Print draws what Page returns. TextRows works out the rows covered from the same position
 * and line step, so a change to the layout has to be made in both.
 */
#include "modes/system/CPrintDebugParam.h"

#include <algorithm>
#include <cstdio>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "data/CNameList.h"
#include "graphics/CAllGeo.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"

namespace tsumugi {
namespace {

constexpr int32_t kFontSize = 16;

// a mod n in 0..n-1 for n > 0, whatever the sign of a.
int64_t Wrap(int64_t a, int64_t n) { return ((a % n) + n) % n; }

// value starts as def, so def is returned without a game or when the lookup writes nothing.
int32_t ReadGameInt(CGameCallBack* game, const char* key, int32_t def) {
  int32_t value = def;
  if (game) game->GetInitGameInt(&value, key);
  return value;
}

void PrintText(CMessagePrinter* printer, int32_t x, int32_t y, const char* text, uint32_t colour) {
  printer->PrintMessageSized(x, y, text, kFontSize, static_cast<int>((colour >> 16) & 0xFF),
                             static_cast<int>((colour >> 8) & 0xFF), static_cast<int>(colour & 0xFF), 0, -1, -1);
}

}  // namespace

CPrintDebugParam::CPrintDebugParam(CGameCallBack* owner) : game(owner) {
  textX = ReadGameInt(game, "debugPrintX", 380);
  textY = ReadGameInt(game, "debugPrintY", 16);
  lineStep = ReadGameInt(game, "debugnextY", 20);
  boxX = ReadGameInt(game, "debugBackPrintX", 360);
  boxY = ReadGameInt(game, "debugBackPrintY", 8);
  boxWidth = ReadGameInt(game, "debugBackSizeX", 432);
  boxHeight = ReadGameInt(game, "debugBackSizeY", 584);
  boxR = ReadGameInt(game, "debugBackR", 64);
  boxG = ReadGameInt(game, "debugBackG", 192);
  boxB = ReadGameInt(game, "debugBackB", 128);
  boxOpacity = ReadGameInt(game, "debugBackA", 75);
  boxOn = ReadGameInt(game, "debugBackTrans", 0);
  // The page size divides the cursor: a size of 0 or less would divide by zero.
  perPage = std::clamp(ReadGameInt(game, "debugNumberOfPage", 20), 1, kVarCount);
  if (game) varNames = game->GetVarNameList();
}

CPrintDebugParam::~CPrintDebugParam() = default;

void CPrintDebugParam::Spare() {}

void CPrintDebugParam::MoveCursor(int32_t amount, int32_t inPage) {
  if (!inPage) {
    // The sum is taken in 64 bits so that a large amount cannot overflow. From cursor 0, an amount
    // of -1 wraps to 2199.
    cursor = static_cast<int32_t>(Wrap(int64_t{cursor} + amount, kVarCount));
    return;
  }
  const int64_t n = perPage;
  // Splits the cursor into page start and place in the page, and wraps only the place. With 20 per
  // page, cursor 45 and amount -7: the place 5 becomes 18, the page start stays 40, and the cursor
  // lands on 58.
  const int64_t inside = Wrap(cursor, n);
  cursor = static_cast<int32_t>(Wrap(inside + amount, n) + cursor - inside);
}

void CPrintDebugParam::PageUp() {
  // The place in the page is kept where possible: with 20 per page, 45 goes to 25. Cursor 5 would
  // fall below zero and stops at 0, and only the next call goes round to 2180.
  cursor = cursor == 0 ? kVarCount - perPage : std::max(cursor - perPage, 0);
}

void CPrintDebugParam::PageDown() {
  cursor += perPage;
  if (cursor >= kVarCount) cursor = 0;
}

void CPrintDebugParam::StepOpacity() {
  // The box is switched on by any step that stays within 100. From the defaults (75, box off) the
  // first call gives 100 with the box on, the second 0 with it off, the third 25 with it on.
  boxOpacity += 25;
  if (boxOpacity > 100) {
    boxOpacity = 0;
    boxOn = 0;
  } else {
    boxOn = 1;
  }
}

void CPrintDebugParam::AddToCursorVar(int32_t delta) {
  if (!game) return;
  // Added in 64 bits and clamped, so a value at the int32 limit stays there instead of wrapping to
  // the other sign.
  const int64_t value = int64_t{game->GetVar(cursor)} + delta;
  game->SetVar(cursor, static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
}

uint32_t CPrintDebugParam::ValueColour(int32_t value) {
  switch (value) {
    case 0: return 0x909090;
    case 1: return 0xFFFFFF;
    case 2: return 0xFF8000;
    default: return 0x0080FF;
  }
}

std::vector<CPrintDebugParam::SLine> CPrintDebugParam::Page() const {
  // There are perPage entries whatever the cursor, so line k of the result is row k of the screen.
  std::vector<SLine> lines(static_cast<size_t>(perPage));
  const int32_t inside = static_cast<int32_t>(Wrap(cursor, perPage));
  const int32_t first = cursor - inside;
  const std::string& format = FixedText(EFixedText::kDebugVarLine);
  for (int32_t k = 0; k < perPage; ++k) {
    SLine& line = lines[static_cast<size_t>(k)];
    line.var = first + k;
    line.y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{textY} + int64_t{k} * lineStep, INT32_MIN, INT32_MAX));
    line.cursor = k == inside;
    // The last page can run past the variables: with 30 per page it starts at 2190, and its lines
    // from 2200 on stay unshown. Their y and cursor fields are already set, because Print places
    // the cursor mark even on an unshown line.
    if (line.var < 0 || line.var >= kVarCount) continue;
    line.shown = true;
    if (game) line.value = line.var < kSpecialVarCount ? game->GetSystemVar(line.var) : game->GetVar(line.var);
    // A variable the name list has no slot for is shown by its number.
    const char* name = varNames ? varNames->GetName(line.var) : nullptr;
    char number[16];
    if (!name) {
      std::snprintf(number, sizeof number, "%d", line.var);
      name = number;
    }
    char text[CNameList::kSlotSize + 64];
    // The format has to take a string and then an int, in that order. snprintf cuts a text that is
    // too long for the buffer.
    std::snprintf(text, sizeof text, format.c_str(), name, line.value);
    line.text = text;
    line.colour = ValueColour(line.value);
  }
  return lines;
}

void CPrintDebugParam::TextRows(int32_t* top, int32_t* rows) const {
  const int64_t firstY = textY;
  // lineStep comes from the setup and may be negative, which puts the last line above the first;
  // hence the minimum and maximum below. With the defaults the last line is at 396, the bottom at
  // 417, and 401 rows from row 16 are covered.
  const int64_t lastY = int64_t{textY} + int64_t{perPage - 1} * lineStep;
  const int64_t t = std::min(firstY, lastY);
  // The highlight bar is a line high; the shadow lies one row below the text.
  const int64_t b = std::max(firstY, lastY) + kLineHeight + 1;
  *top = static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN / 2, INT32_MAX / 2));
  *rows = static_cast<int32_t>(std::clamp<int64_t>(b - t, 0, INT32_MAX / 2));
}

void CPrintDebugParam::Print() {
  CMessagePrinter* printer = game ? game->GetMessagePrinter() : nullptr;
  CTextRenderer* renderer = game ? game->GetTextRenderer() : nullptr;
  if (!printer || !renderer) return;
  // The printer leaves the renderer's font unready; a screen that had selected
  // its size gets it back.
  const int32_t wasReady = renderer->FontReady;
  const int32_t size = renderer->requestedSize;
  const std::string& mark = FixedText(EFixedText::kDebugCursorMark);
  uint32_t current = 0;  // the text colour in use: black at the start
  for (const SLine& line : Page()) {
    if (line.shown) {
      if (highlight) {
        // The bar starts 20 left of the text and adds 8 per byte, half the font size. A two-byte
        // character therefore counts 16, and a 10-byte text gives a bar 100 wide.
        const int32_t width = 20 + 8 * static_cast<int32_t>(line.text.size());
        BoxFill(textX - 20, line.y, width, kLineHeight, 128, 255, 0);
      }
      // The shadow goes first, one pixel right and down, so that the coloured text lies over it.
      PrintText(printer, textX + 1, line.y + 1, line.text.c_str(), 0);
      PrintText(printer, textX, line.y, line.text.c_str(), line.colour);
      current = line.colour;
    }
    // The mark takes the colour of the last text drawn, which on a shown line is that line's own.
    if (line.cursor) PrintText(printer, textX - 15, line.y + 1, mark.c_str(), current);
  }
  if (wasReady) renderer->SetFontSize(size);
}

}  // namespace tsumugi
