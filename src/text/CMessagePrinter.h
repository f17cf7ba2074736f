// The message printer: every screen puts its text on the screen through one.
// It reads a code page 932 (or single-byte) string, interprets the "#" markup
// (player names, line breaks, group and mono ruby, icons, colours, replacement
// strings), lays each line out in fixed-advance cells, has the text renderer
// render the line and puts the wanted characters from the glyph cache.
//
// The game owns one printer; the message mode and the backlog build their own
// on the same renderer and free them with DeletePrintWork.
#pragma once

#include <cstdint>

namespace tsumugi {

class CPicture;
class CSavedScreenRects;
class CTextRenderer;

inline constexpr int kLineCellCount = 256;   // cells of one laid-out line
inline constexpr int kRubyEntryCount = 256;  // ruby entries of one line
inline constexpr int kLineTextLimit = 254;   // source bytes of a line kept as its cache key
inline constexpr int kRubyScanLimit = 100;   // ruby characters read before a ruby gives up
inline constexpr int kPrintAll = 1000;       // "last" value that shows every character

// One ruby of a line: rubyLength characters over baseCount cells from
// startCell on. rubyLength -1 marks a mono ruby: one ruby character over each of
// the baseCount cells.
struct RubyEntry {
  int32_t baseCount = 0;
  int32_t rubyLength = 0;
  int32_t startCell = 0;
};

// The laid-out line shared by every printer (a print runs to completion before
// another starts). A cell is a double-byte character, a single-byte character
// written into both bytes (single-byte mode), or 0x80 and an icon glyph number
// 1..20. A zero byte follows the last cell.
extern uint8_t LineCells[kLineCellCount * 2 + 1];
// One GDI colour (0x00BBGGRR) per cell.
extern uint32_t LineColours[kLineCellCount];

// Code numbers of the markup characters (GetMarkupCode).
enum EMarkupCode : int32_t {
  kMarkupUnknown = -1,
  kMarkupFamilyName = 0,
  kMarkupGivenName = 1,
  kMarkupLineBreak = 2,
  kMarkupFlowerName = 3,
  kMarkupRubyOpen = 4,
  kMarkupRubyClose = 5,
  kMarkupMonoRuby = 6,
  kMarkupIconFirst = 50,     // 50..56: icon glyphs 5..11 (code - 45)
  kMarkupIconLast = 56,
  kMarkupColourFirst = 100,  // 100..135: the colour table
  kMarkupColourLast = 135,
  kMarkupSystemString = 1000,  // + n: system replacement string n
  kMarkupUserString = 2000,    // + first digit: user replacement string
};

inline constexpr int kMarkupColourCount = kMarkupColourLast - kMarkupColourFirst + 1;  // 36
// The markup colours as 0x00RRGGBB, by code - 100.
extern const uint32_t kMarkupColours[kMarkupColourCount];

// The number written after a replacement markup: up to 4 full-width digits
// (doubleByte != 0) or 2 ASCII digits, read from text within [text, end).
// No digits read as 0.
int32_t MarkupNumber(const char* text, const char* end, int doubleByte);
// The byte length of those digits.
int32_t MarkupDigitLength(const char* text, const char* end, int doubleByte);

class CMessagePrinter {
 public:
  explicit CMessagePrinter(CTextRenderer* renderer);
  ~CMessagePrinter();
  CMessagePrinter(const CMessagePrinter&) = delete;
  CMessagePrinter& operator=(const CMessagePrinter&) = delete;

  // Frees the ruby tables; printing afterwards makes no ruby.
  void Release();

  // Prints text at (x, y): characters first .. last - 1 of every line (last
  // kPrintAll: all). size: the font size the caller selected on the renderer.
  // r, g, b: text colour, -1 for the default (r 255, g = r, b = g). spacing:
  // extra pixels after every character. lineStep: y advance per line, -1 for
  // size + 4. outline: 0x00RRGGBB or -1 for none. clipTop, clipHeight: only
  // rows clipTop .. clipTop + clipHeight - 1 of each line, drawn at y + clipTop;
  // clipTop -1 shows the whole line. Returns (characters of the last line
  // rendered) - last: 0 or less when that line is shown whole, else the number
  // of its characters not yet shown; -last when nothing was rendered.
  int PrintMessage(int first, int last, int x, int y, const char* text, int size, int r, int g, int b,
                   int spacing, int lineStep, int32_t outline, int clipTop, int clipHeight);
  // Selects the size on the renderer, prints every character, then clears
  // the renderer's FontReady.
  void PrintMessageSized(int x, int y, const char* text, int size, int r, int g, int b, int spacing,
                         int lineStep, int32_t outline);
  // The display cells of the text's first line, nothing drawn.
  int MeasureMessage(const char* text) const;
  // The code number of the markup character at code (2 bytes in double-byte
  // mode, 1 in single-byte mode), kMarkupUnknown when it means nothing.
  int GetMarkupCode(const char* code) const;

  // Fields, read by the modes that own a printer.
  CTextRenderer* renderer = nullptr;
  CPicture* linePicture = nullptr;      // the renderer's line picture
  const char** rubyTexts = nullptr;     // kRubyEntryCount: first ruby character in the source text
  RubyEntry* rubyTable = nullptr;       // kRubyEntryCount
  int32_t rubyCount = 0;                // entries of the line printed last
  int32_t softLeft = 0;                 // soft-edge window, screen columns
  int32_t softRight = 0;
  int32_t softEdgeMode = 0;             // 1: lines are put through the soft-edged window
  int32_t growFlags = 0;                // the character being revealed: how it grows in
  int32_t growProgress = 0;             // 0..1000
  // The horizontal clip window a screen may set around a scrolling line:
  // while on, lines (and their ruby) are drawn only in the screen columns
  // clipLeft .. clipRight - 1.
  int32_t clipLeft = 0;
  int32_t clipRight = 0;
  int32_t clipOn = 0;
  // While set, every rectangle a print is about to draw into is kept there
  // first (a screen drawing over another keeps what lies under its words).
  CSavedScreenRects* keepUnder = nullptr;

 private:
  void Keep(int x, int y, int w, int h) const;
};

// Releases the printer's tables and frees it; null does nothing.
void DeletePrintWork(CMessagePrinter* printer);

}  // namespace tsumugi
