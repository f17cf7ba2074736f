#include "text/CMessagePrinter.h"

#include <algorithm>
#include <cstring>

#include "base/Cp932.h"
#include "base/TextCut.h"
#include "graphics/CPicture.h"
#include "graphics/CSavedScreenRects.h"
#include "graphics/ScreenPixels.h"
#include "text/CGlyphCache.h"
#include "text/COkikaeData.h"
#include "text/CTextInput.h"
#include "text/CTextRenderer.h"
#include "text/PlayerNames.h"
#include "text/TextSettings.h"

namespace tsumugi {

uint8_t LineCells[kLineCellCount * 2 + 1] = {};
uint32_t LineColours[kLineCellCount] = {};

const uint32_t kMarkupColours[kMarkupColourCount] = {
    0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF, 0xFF8000,
    0xFCD2C4, 0xF68A93, 0xDA6047, 0xFF8A64, 0xA76839, 0x907D6F, 0x766855, 0x9A8E4C, 0x9CBD67,
    0x7DA274, 0x4B7B72, 0x3B4844, 0x35555A, 0x5F9EB9, 0x253048, 0x9983AC, 0x9F5368, 0xBC3A53,
    0xC5004F, 0xE29767, 0x9E713D, 0xEAC396, 0x44150B, 0xA88100, 0xBCCFA4, 0xF9FBF9, 0xF2C6AC,
};

namespace {

// Markup code characters as code page 932 codes (lead << 8 | trail).
constexpr uint16_t kFamilyNameCode = 0x90A9;  // 姓
constexpr uint16_t kGivenNameCode = 0x96BC;   // 名
constexpr uint16_t kLineBreakCode = 0x89FC;   // 改
constexpr uint16_t kFlowerNameCode = 0x89D4;  // 花
constexpr uint16_t kRubyOpenCode = 0x816D;    // ［
constexpr uint16_t kRubyCloseCode = 0x816E;   // ］
constexpr uint16_t kMonoRubyCode = 0x8BAD;    // 強
constexpr uint16_t kSystemStringCode = 0x8356;  // シ
constexpr uint16_t kFullWidthZero = 0x824F;   // ０ (..９ 0x8258)
// 心 汗 怒 足 猫 息 薔
constexpr uint16_t kIconCodes[7] = {0x9053, 0x8ABE, 0x937B, 0x91AB, 0x944C, 0x91A7, 0xE54B};
// 黒 青 赤 紫 緑 水 黄 白 橙 桜 桃 柿 朱 狐 灰 鶯 苔 苗 竹 碧 鉄 藍 空 紺 藤 梅 紅 苺 杏 飴 枯 栗 金 葉 鉛 肌
constexpr uint16_t kColourCodes[kMarkupColourCount] = {
    0x8D95, 0x90C2, 0x90D4, 0x8E87, 0x97CE, 0x9085, 0x89A9, 0x9492, 0x9EF2, 0x8DF7, 0x938D, 0x8A60,
    0x8EE9, 0x8CCF, 0x8A44, 0xE9F2, 0x91DB, 0x9563, 0x927C, 0x95C9, 0x9353, 0x9795, 0x8BF3, 0x8DAE,
    0x93A1, 0x947E, 0x8D67, 0xE495, 0x88C7, 0x88B9, 0x8CCD, 0x8C49, 0x8BE0, 0x9774, 0x8994, 0x94A7,
};
constexpr char kSingleByteColours[] = "BURPGCYWO";
constexpr char kSingleByteIcons[] = "hsafcbr";

constexpr uint16_t kEllipsisCode = 0x8163;  // …
constexpr uint16_t kDashCode = 0x815C;      // ―
constexpr int kEllipsisGlyph = 1;
constexpr int kDashStartGlyph = 2;
constexpr int kDashMiddleGlyph = 3;
constexpr int kDashEndGlyph = 4;
constexpr int kIconGlyphOffset = 45;  // markup code - 45 = icon glyph
constexpr int kDashLookLimit = 256;   // the bytes after a dash are looked at only this far into the text

bool DoubleByte() { return TextSettings.DoubleByte(); }

uint32_t GdiColour(int r, int g, int b) {
  return static_cast<uint32_t>(r & 0xFF) | static_cast<uint32_t>(g & 0xFF) << 8 |
         static_cast<uint32_t>(b & 0xFF) << 16;
}

uint32_t GdiFromRgb(uint32_t rgb) { return GdiColour(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

uint16_t Code2(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool IsFullWidthDigit(const uint8_t* p, const uint8_t* end) {
  return end - p >= 2 && p[0] == 0x82 && p[1] >= 0x4F && p[1] <= 0x58;
}

// The full-width form of a single-byte character in double-byte text.
uint16_t Widened(uint8_t byte) {
  switch (byte) {
    case 0x5C: return 0x818F;  // ￥
    case 0x7F: return 0x81A1;  // ■
    case 0xA0: return 0x8341;
    default: return static_cast<uint16_t>(FullWidthCharacter(byte));
  }
}

// A name or replacement string as cells. Double-byte text: two bytes to a
// cell, as the renderer draws two single-byte characters side by side in one
// cell; the pairs follow the characters, so a double-byte character is never
// split and a single byte left alone gets a cell of its own (its second byte
// 0). Single-byte text: one cell per byte. Inserted text is never read for
// markup. Calls put(a, b) for each cell when given; returns the cell count.
template <class TPut>
int LayOutInserted(const char* text, bool doubleByte, TPut&& put) {
  if (!text) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  int cells = 0;
  while (*p) {
    uint8_t a = p[0];
    uint8_t b = 0;
    if (!doubleByte) {
      b = a;
      p += 1;
    } else if (IsCp932LeadByte(a)) {
      if (!p[1]) break;
      b = p[1];
      p += 2;
    } else if (p[1] && !IsCp932LeadByte(p[1])) {
      b = p[1];
      p += 2;
    } else {
      p += 1;
    }
    put(a, b);
    ++cells;
  }
  return cells;
}

int InsertedCellCount(const char* text, bool doubleByte) {
  return LayOutInserted(text, doubleByte, [](uint8_t, uint8_t) {});
}

// The state of one print, line by line.
struct SLineBuilder {
  bool doubleByte = true;
  int cellCount = 0;
  uint32_t colour = 0;
  bool colourMode = false;

  bool Room() const { return cellCount < kLineCellCount; }
  void PutCell(uint8_t a, uint8_t b) {
    LineCells[2 * cellCount] = a;
    LineCells[2 * cellCount + 1] = b;
    LineColours[cellCount] = colour;
    ++cellCount;
  }
  void PutCode(uint16_t code) { PutCell(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF)); }

  // Adds the text's cells only when all of them fit.
  void Insert(const char* text) {
    const int cells = InsertedCellCount(text, doubleByte);
    if (cells == 0 || cellCount + cells > kLineCellCount) return;
    LayOutInserted(text, doubleByte, [this](uint8_t a, uint8_t b) { PutCell(a, b); });
  }
};

const char* NameOfCode(int code) {
  switch (code) {
    case kMarkupFamilyName: return PlayerFamilyName;
    case kMarkupGivenName: return PlayerGivenName;
    case kMarkupFlowerName: return FlowerName;
    default: return nullptr;
  }
}

const char* ReplacementOfNumber(int code, int32_t number) {
  if (!OkikaeData) return nullptr;
  return code == kMarkupSystemString ? OkikaeData->GetSystemString(number) : OkikaeData->GetUserString(number);
}

// A markup at p ('#' first), as far as it can be read before end.
struct SMarkup {
  bool complete = false;  // false: the markup runs past the end of the text
  int code = kMarkupUnknown;
  int length = 0;         // bytes, '#' and the replacement digits included
  int32_t number = 0;     // replacement string number
};

}  // namespace

int32_t MarkupNumber(const char* text, const char* end, int doubleByte) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  const auto* e = reinterpret_cast<const uint8_t*>(end);
  int32_t value = 0;
  if (doubleByte) {
    for (int k = 0; k < 4 && IsFullWidthDigit(p, e); ++k, p += 2) value = value * 10 + (p[1] - 0x4F);
  } else {
    for (int k = 0; k < 2 && p < e && *p >= '0' && *p <= '9'; ++k, ++p) value = value * 10 + (*p - '0');
  }
  return value;
}

int32_t MarkupDigitLength(const char* text, const char* end, int doubleByte) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  const auto* e = reinterpret_cast<const uint8_t*>(end);
  int32_t length = 0;
  if (doubleByte) {
    for (int k = 0; k < 4 && IsFullWidthDigit(p + length, e); ++k) length += 2;
  } else {
    for (int k = 0; k < 2 && p + length < e && p[length] >= '0' && p[length] <= '9'; ++k) ++length;
  }
  return length;
}

namespace {

SMarkup ReadMarkup(const CMessagePrinter& printer, const uint8_t* p, const uint8_t* end, bool doubleByte) {
  SMarkup m;
  const int width = doubleByte ? 2 : 1;
  if (end - p < 1 + width) return m;  // the code character is cut by the end of the text
  m.complete = true;
  m.code = printer.GetMarkupCode(reinterpret_cast<const char*>(p + 1));
  m.length = 1 + width;
  const int dbFlag = doubleByte ? 1 : 0;
  if (m.code == kMarkupSystemString) {
    const char* digits = reinterpret_cast<const char*>(p + 1 + width);
    m.number = MarkupNumber(digits, reinterpret_cast<const char*>(end), dbFlag);
    m.length += MarkupDigitLength(digits, reinterpret_cast<const char*>(end), dbFlag);
  } else if (m.code >= kMarkupUserString) {
    // The code character is the first digit.
    const char* digits = reinterpret_cast<const char*>(p + 1);
    m.number = MarkupNumber(digits, reinterpret_cast<const char*>(end), dbFlag);
    m.length = 1 + MarkupDigitLength(digits, reinterpret_cast<const char*>(end), dbFlag);
    m.code = kMarkupUserString;
  }
  return m;
}

}  // namespace

CMessagePrinter::CMessagePrinter(CTextRenderer* rendererIn) : renderer(rendererIn) {
  if (renderer) linePicture = &renderer->LinePicture;
  rubyTexts = new const char*[kRubyEntryCount]();
  rubyTable = new RubyEntry[kRubyEntryCount]();
}

CMessagePrinter::~CMessagePrinter() { Release(); }

void CMessagePrinter::Release() {
  delete[] rubyTexts;
  rubyTexts = nullptr;
  delete[] rubyTable;
  rubyTable = nullptr;
  rubyCount = 0;
}

void DeletePrintWork(CMessagePrinter* printer) {
  if (!printer) return;
  printer->Release();
  delete printer;
}

int CMessagePrinter::GetMarkupCode(const char* codeChar) const {
  if (!codeChar) return kMarkupUnknown;
  const auto* p = reinterpret_cast<const uint8_t*>(codeChar);
  if (DoubleByte()) {
    if (!p[0]) return kMarkupUnknown;
    const uint16_t c = Code2(p);
    if (c == kFamilyNameCode) return kMarkupFamilyName;
    if (c == kGivenNameCode) return kMarkupGivenName;
    if (c == kLineBreakCode) return kMarkupLineBreak;
    if (c == kFlowerNameCode) return kMarkupFlowerName;
    if (c == kRubyOpenCode) return kMarkupRubyOpen;
    if (c == kRubyCloseCode) return kMarkupRubyClose;
    if (c == kMonoRubyCode) return kMarkupMonoRuby;
    if (c >= kFullWidthZero && c <= kFullWidthZero + 9) return kMarkupUserString + (c - kFullWidthZero);
    if (c == kSystemStringCode) return kMarkupSystemString;
    for (int row = 0; row < kMarkupColourCount; ++row) {
      if (c == kColourCodes[row]) return kMarkupColourFirst + row;
    }
    for (int row = 0; row < 7; ++row) {
      if (c == kIconCodes[row]) return kMarkupIconFirst + row;
    }
    return kMarkupUnknown;
  }
  const char c = static_cast<char>(p[0]);
  if (!c) return kMarkupUnknown;
  if (c == 'L') return kMarkupFamilyName;
  if (c == 'F') return kMarkupGivenName;
  if (c == 'N') return kMarkupLineBreak;
  if (c == '[') return kMarkupRubyOpen;
  if (c == ']') return kMarkupRubyClose;
  if (c == '.') return kMarkupMonoRuby;
  if (c >= '0' && c <= '9') return kMarkupUserString + (c - '0');
  if (c == 'S') return kMarkupSystemString;
  if (const char* at = std::strchr(kSingleByteColours, c)) return kMarkupColourFirst + int(at - kSingleByteColours);
  if (const char* at = std::strchr(kSingleByteIcons, c)) return kMarkupIconFirst + int(at - kSingleByteIcons);
  return kMarkupUnknown;
}

int CMessagePrinter::PrintMessage(int first, int last, int x, int y, const char* text, int size, int r, int g,
                                  int b, int spacing, int lineStep, int32_t outline, int clipTop, int clipHeight) {
  if (r == -1) r = 255;
  if (g == -1) g = r;
  if (b == -1) b = g;
  if (lineStep == -1) lineStep = size + 4;
  if (clipTop == -1) {
    clipTop = 0;
    clipHeight = size;
  }
  if (!text) return -last;

  SLineBuilder line;
  line.doubleByte = DoubleByte();
  line.colour = GdiColour(r, g, b);
  const bool doubleByte = line.doubleByte;
  const int advance = doubleByte ? size + spacing : size / 2 + spacing;
  int lineRubies = 0;  // ruby entries of the line being laid out
  rubyCount = 0;

  const auto* t = reinterpret_cast<const uint8_t*>(text);
  const size_t n = std::strlen(text);
  const uint8_t* end = t + n;
  size_t lineStart = 0;
  int lastChars = 0;

  auto endLine = [&](size_t after) {
    // The line's source, ending byte or markup included, is the cache key.
    char lineText[kLineTextLimit + 2];
    const size_t span = std::min(after, n) - std::min(lineStart, n);
    const size_t keep = Cp932CutLength(std::string_view(text + lineStart, span), kLineTextLimit);
    std::memcpy(lineText, text + lineStart, keep);
    lineText[keep] = '\0';
    lineText[keep + 1] = '\0';
    LineCells[2 * line.cellCount] = 0;
    const int32_t result =
        renderer ? renderer->RenderLine(lineText, r, g, b, spacing, outline, line.colourMode ? LineColours : nullptr,
                                        lineRubies, line.cellCount, rubyTable, rubyTexts)
                 : 0;
    if (result > 0) {
      const int width = result & 0xFFFF;
      const int chars = advance > 0 ? width / advance : 0;
      const int shown = std::min(last, chars);
      CGlyphCache* cache = renderer->glyphCache.get();
      const int entry = renderer->lastEntry;
      const int stripRow = cache && entry >= 0 ? cache->Entry(entry).stripRow : 0;
      if (first <= chars && shown >= first) {
        int xOffset = advance * first;
        int putWidth = advance * (shown - first);
        if (clipOn) {
          // Only the columns of the clip window: the cut part is neither drawn nor listed.
          const int64_t left = std::max<int64_t>(int64_t{x} + xOffset, clipLeft);
          const int64_t right = std::min<int64_t>(int64_t{x} + xOffset + putWidth, clipRight);
          if (right <= left) {
            putWidth = 0;
          } else {
            xOffset = static_cast<int>(left - x);
            putWidth = static_cast<int>(right - left);
          }
        }
        if (putWidth <= 0) {
          // Nothing of the line lies inside the clip window.
        } else if (!softEdgeMode) {
          if (growFlags == 0 || shown == chars) {
            if (first < chars) {
              Keep(x + xOffset, y + clipTop, putWidth, clipHeight);
              renderer->PutLine(x, y, xOffset, clipTop, putWidth, clipHeight);
            }
          } else {
            // The character growing in stands in the cell after the line.
            Keep(x + xOffset, y + clipTop, putWidth + size, clipHeight);
            renderer->PutLineGrowing(x, y, xOffset, clipTop, putWidth, clipHeight, size, growFlags, growProgress);
          }
        } else if (cache && entry >= 0) {
          Keep(x + xOffset, y + clipTop, putWidth, clipHeight);
          cache->PutSoftEdged(softLeft, softRight, renderer->requestedSize, x + xOffset, y + clipTop, xOffset,
                              stripRow + clipTop, putWidth, clipHeight);
          AddDirtyRect(x + xOffset, y + clipTop, putWidth, clipHeight);
        }
        if (TextSettings.rubiFlag && first < chars && lineRubies > 0 && clipHeight >= size && putWidth > 0) {
          int rows = renderer->rubySize;
          if (clipTop > 0) rows -= clipTop;
          CPicture* ruby = cache ? cache->rubyCachePicture.get() : nullptr;
          if (rows > 0 && ruby && entry >= 0 && cache->Entry(entry).hasRuby) {
            const int rx = x + xOffset;
            const int ry = y + clipTop - renderer->rubySize + TextSettings.rubiDeltaY;
            Keep(rx, ry, putWidth, rows);
            if (softEdgeMode) {
              cache->PutRubySoftEdged(softLeft, softRight, renderer->requestedSize, rx, ry, xOffset,
                                      stripRow + clipTop, putWidth, rows);
            } else {
              ruby->Put(rx, ry, xOffset, stripRow + clipTop, putWidth, rows, 1);
            }
            AddDirtyRect(rx, ry, putWidth, rows);
          }
        }
      }
      lastChars = chars;
    }
    y += lineStep;
    lineStart = after;
    line.cellCount = 0;
    rubyCount = lineRubies;
    lineRubies = 0;
    line.colourMode = false;
  };

  // Reads the ruby characters from p until the closing bracket: the count of
  // characters read and where the walk goes on; closed tells whether the bracket
  // was found (the walk then goes on after it).
  auto scanRuby = [&](const uint8_t* p, int* count, bool* closed) -> const uint8_t* {
    *count = 0;
    *closed = false;
    const int step = doubleByte ? 2 : 1;
    while (true) {
      if (p >= end || *p == 0) return p;
      if (doubleByte) {
        if (p[1] == 0) return p + 1;  // a lead byte cut by the terminator ends the text
        if (p[0] == 0x0D && p[1] == 0x0A) return p + 2;
        if (Code2(p) == kRubyCloseCode) {
          *closed = true;
          return p + 2;
        }
      } else {
        if (*p == 0x0D) return p + 1;
        if (*p == ']') {
          *closed = true;
          return p + 1;
        }
      }
      if (*count == kRubyScanLimit) return p;
      ++*count;
      p += step;
    }
  };

  auto addRuby = [&](int baseCount, int rubyLength, const uint8_t* rubyText) {
    // The ruby stands over the cells before the markup: one that would begin
    // before the line's first cell is dropped.
    if (!rubyTable || !rubyTexts || lineRubies >= kRubyEntryCount) return;
    if (baseCount < 1 || baseCount > line.cellCount) return;
    RubyEntry& e = rubyTable[lineRubies];
    e.baseCount = baseCount;
    e.rubyLength = rubyLength;
    e.startCell = line.cellCount - baseCount;
    rubyTexts[lineRubies] = reinterpret_cast<const char*>(rubyText);
    ++lineRubies;
  };

  size_t i = 0;
  while (true) {
    const uint8_t c = t[i];
    if (c == 0) {
      endLine(i + 1);
      break;
    }
    if (c == '\n') {
      endLine(i + 1);
      ++i;
      continue;
    }
    if (c == '#') {
      const SMarkup m = ReadMarkup(*this, t + i, end, doubleByte);
      if (!m.complete) break;
      const uint8_t* after = t + i + m.length;
      if (m.code == kMarkupFamilyName || m.code == kMarkupGivenName || m.code == kMarkupFlowerName) {
        line.Insert(NameOfCode(m.code));
      } else if (m.code == kMarkupSystemString || m.code == kMarkupUserString) {
        line.Insert(ReplacementOfNumber(m.code, m.number));
      } else if (m.code >= kMarkupColourFirst && m.code <= kMarkupColourLast) {
        if (!line.colourMode) {
          line.colourMode = true;
          for (int k = 0; k < line.cellCount; ++k) LineColours[k] = line.colour;
        }
        line.colour = GdiFromRgb(kMarkupColours[m.code - kMarkupColourFirst]);
      } else if (m.code >= kMarkupIconFirst && m.code <= kMarkupIconLast) {
        if (line.Room()) line.PutCell(0x80, static_cast<uint8_t>(m.code - kIconGlyphOffset));
      } else if (m.code == kMarkupRubyOpen) {
        int count = 0;
        if (after < end && *after >= '0' && *after <= '9') {
          count = *after - '0';
          after += 1;
        } else if (IsFullWidthDigit(after, end)) {
          count = after[1] - 0x4F;
          after += 2;
        }
        if (count >= 1 && count <= 9) {
          int m2 = 0;
          bool closed = false;
          const uint8_t* rubyText = after;
          after = scanRuby(after, &m2, &closed);
          if (closed && m2 >= 1 && TextSettings.rubiFlag) addRuby(count, m2, rubyText);
        }
      } else if (m.code == kMarkupMonoRuby) {
        int m2 = 0;
        bool closed = false;
        const uint8_t* rubyText = after;
        after = scanRuby(after, &m2, &closed);
        if (closed && m2 >= 1) addRuby(m2, -1, rubyText);
      } else if (m.code == kMarkupLineBreak) {
        endLine(static_cast<size_t>(after - t));
      }
      i = static_cast<size_t>(after - t);
      continue;
    }
    if (c < 0x20) {
      ++i;
      continue;
    }
    if (c <= 0x7F || (c >= 0xA0 && c <= 0xDF)) {
      if (line.Room()) {
        if (doubleByte) {
          line.PutCode(Widened(c));
        } else {
          line.PutCell(c, c);
        }
      }
      ++i;
      continue;
    }
    // A lead byte.
    if (!doubleByte) {
      if (line.Room()) line.PutCell(c, c);
      ++i;
      continue;
    }
    if (t[i + 1] == 0) {  // cut by the terminator: the text ends here
      ++i;
      continue;
    }
    if (line.Room()) {
      const uint16_t code = Code2(t + i);
      if (code == kEllipsisCode && TextSettings.santenUseFlag) {
        line.PutCell(0x80, kEllipsisGlyph);
      } else if (code == kDashCode && TextSettings.dashUseFlag) {
        const bool before = i >= 2 && Code2(t + i - 2) == kDashCode;
        const bool afterDash = i + 3 < kDashLookLimit && i + 3 < n && Code2(t + i + 2) == kDashCode;
        line.PutCell(0x80, static_cast<uint8_t>(!before ? kDashStartGlyph : afterDash ? kDashMiddleGlyph : kDashEndGlyph));
      } else {
        line.PutCell(t[i], t[i + 1]);
      }
    }
    i += 2;
  }
  return lastChars - last;
}

void CMessagePrinter::PrintMessageSized(int x, int y, const char* text, int size, int r, int g, int b, int spacing,
                                        int lineStep, int32_t outline) {
  // The size is selected whatever the renderer's FontReady says: the flag
  // tells only that some size is selected, which may be the one another screen
  // printed in last, and a line printed in it would take that size's pitch.
  if (renderer) renderer->SetFontSize(size);
  PrintMessage(0, kPrintAll, x, y, text, size, r, g, b, spacing, lineStep, outline, -1, 1);
  if (renderer) renderer->FontReady = 0;
}

void CMessagePrinter::Keep(int x, int y, int w, int h) const {
  if (keepUnder) keepUnder->Save(x, y, w, h);
}

int CMessagePrinter::MeasureMessage(const char* text) const {
  if (!text) return 0;
  const bool doubleByte = DoubleByte();
  const auto* t = reinterpret_cast<const uint8_t*>(text);
  const uint8_t* end = t + std::strlen(text);
  const uint8_t* p = t;
  int cells = 0;
  bool inRuby = false;
  while (p < end && *p != '\n') {
    const uint8_t c = *p;
    if (c == '#') {
      const SMarkup m = ReadMarkup(*this, p, end, doubleByte);
      if (!m.complete) break;
      p += m.length;
      if (m.code == kMarkupFamilyName || m.code == kMarkupGivenName || m.code == kMarkupFlowerName) {
        cells += InsertedCellCount(NameOfCode(m.code), doubleByte);
      } else if (m.code == kMarkupSystemString || m.code == kMarkupUserString) {
        cells += InsertedCellCount(ReplacementOfNumber(m.code, m.number), doubleByte);
      } else if (m.code >= kMarkupIconFirst && m.code <= kMarkupIconLast) {
        cells += 1;
      } else if (m.code == kMarkupRubyOpen || m.code == kMarkupMonoRuby) {
        inRuby = true;
      } else if (m.code == kMarkupRubyClose) {
        inRuby = false;
      } else if (m.code == kMarkupLineBreak) {
        break;  // the printer shows what follows as a further line
      }
      continue;
    }
    if (c < 0x20) {
      ++p;
      continue;
    }
    if (doubleByte && IsCp932LeadByte(c)) {
      if (p + 1 >= end) break;
      p += 2;
    } else {
      p += 1;
    }
    if (!inRuby) ++cells;
  }
  return cells;
}

}  // namespace tsumugi
