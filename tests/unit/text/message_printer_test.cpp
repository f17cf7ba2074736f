#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "graphics/CAllGeo.h"
#include "graphics/CAllPicture.h"
#include "support/TempGameFolder.h"
#include "support/TestScreen.h"
#include "text/CGlyphCache.h"
#include "text/CMessagePrinter.h"
#include "text/COkikaeData.h"
#include "text/CTextRenderer.h"
#include "text/PlayerNames.h"
#include "text/TextSettings.h"

namespace tsumugi::testing {
namespace {

std::string Sj(const char* utf8) {
  auto converted = Utf8ToCp932(utf8);
  EXPECT_TRUE(converted.has_value()) << utf8;
  return converted.value_or("");
}

// The cells of the line laid out last, as raw bytes.
std::string Cells() { return reinterpret_cast<const char*>(LineCells); }

std::string IconCell(int glyph) { return std::string{'\x80', static_cast<char>(glyph)}; }

// Names, text settings and the replacement strings are program-wide: every
// test starts from the built-in state and leaves it so.
class PrinterState : public ::testing::Test {
 protected:
  PrinterState() {
    std::memcpy(family_, PlayerFamilyName, kPlayerNameSize);
    std::memcpy(given_, PlayerGivenName, kPlayerNameSize);
    ResetTextSettings();
  }
  ~PrinterState() override {
    std::memcpy(PlayerFamilyName, family_, kPlayerNameSize);
    std::memcpy(PlayerGivenName, given_, kPlayerNameSize);
    OkikaeData = nullptr;
    ResetTextSettings();
  }
  static void SetName(char* buffer, const std::string& cp932) {
    std::memset(buffer, 0, kPlayerNameSize);
    std::memcpy(buffer, cp932.data(), std::min<size_t>(cp932.size(), kPlayerNameSize - 1));
  }

 private:
  char family_[kPlayerNameSize];
  char given_[kPlayerNameSize];
};

using MarkupCodes = PrinterState;
using MarkupLayout = PrinterState;

TEST_F(MarkupCodes, EveryCodeCharacterOfBothTextModes) {
  struct Case {
    const char* utf8;
    int code;
  };
  const std::vector<Case> doubleByte = {
      {"姓", 0},    {"名", 1},    {"改", 2},    {"花", 3},    {"［", 4},    {"］", 5},    {"強", 6},
      {"心", 50},   {"汗", 51},   {"怒", 52},   {"足", 53},   {"猫", 54},   {"息", 55},   {"薔", 56},
      {"０", 2000}, {"７", 2007}, {"９", 2009}, {"シ", 1000}, {"続", -1},   {"ab", -1},   {"あ", -1},
  };
  const char* colours = "黒青赤紫緑水黄白橙桜桃柿朱狐灰鶯苔苗竹碧鉄藍空紺藤梅紅苺杏飴枯栗金葉鉛肌";
  CMessagePrinter printer(nullptr);
  for (const Case& c : doubleByte) EXPECT_EQ(printer.GetMarkupCode(Sj(c.utf8).c_str()), c.code) << c.utf8;
  const std::string colourBytes = Sj(colours);
  ASSERT_EQ(colourBytes.size(), 72u);
  for (int row = 0; row < 36; ++row) EXPECT_EQ(printer.GetMarkupCode(colourBytes.c_str() + 2 * row), 100 + row) << row;

  TextSettings.codeByte = 1;
  const std::string singles = "LFN[].hsafcbrBURPGCYWO0359S";
  const int codes[] = {0, 1, 2, 4, 5, 6, 50, 51, 52, 53, 54, 55, 56, 100, 101, 102, 103, 104, 105, 106, 107, 108,
                       2000, 2003, 2005, 2009, 1000};
  for (size_t k = 0; k < singles.size(); ++k) {
    const char code[2] = {singles[k], 0};
    EXPECT_EQ(printer.GetMarkupCode(code), codes[k]) << singles[k];
  }
  EXPECT_EQ(printer.GetMarkupCode("x"), -1);
  EXPECT_EQ(printer.GetMarkupCode("-"), -1);
}

TEST_F(MarkupCodes, ColourTableRowsAndReplacementDigits) {
  EXPECT_EQ(kMarkupColours[0], 0x000000u);
  EXPECT_EQ(kMarkupColours[8], 0xFF8000u);
  EXPECT_EQ(kMarkupColours[9], 0xFCD2C4u);
  EXPECT_EQ(kMarkupColours[35], 0xF2C6ACu);
  const std::string digits = Sj("１２３４５");
  const char* end = digits.c_str() + digits.size();
  EXPECT_EQ(MarkupNumber(digits.c_str(), end, 1), 1234);  // four digits at most
  EXPECT_EQ(MarkupDigitLength(digits.c_str(), end, 1), 8);
  EXPECT_EQ(MarkupNumber("987", "987" + 3, 0), 98);
  EXPECT_EQ(MarkupDigitLength("987", "987" + 3, 0), 2);
  EXPECT_EQ(MarkupNumber("x", "x" + 1, 0), 0);
  EXPECT_EQ(MarkupDigitLength("x", "x" + 1, 0), 0);
}

TEST_F(MarkupLayout, NamesAreInsertedAsCells) {
  CMessagePrinter printer(nullptr);
  SetName(PlayerGivenName, Sj("《◆名》"));  // the buffer as the program starts
  const std::string text = Sj("#名さん、こんにちは");
  printer.PrintMessage(0, kPrintAll, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), Sj("《◆名》さん、こんにちは"));
  EXPECT_EQ(printer.MeasureMessage(text.c_str()), 4 + 8);

  SetName(PlayerGivenName, Sj("太郎"));
  printer.PrintMessage(0, kPrintAll, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), Sj("太郎さん、こんにちは"));
  EXPECT_EQ(printer.MeasureMessage(text.c_str()), 2 + 8);

  // Two single-byte characters share a cell; one left over gets its own.
  SetName(PlayerFamilyName, "Ken");
  const std::string family = Sj("#姓#花");
  printer.PrintMessage(0, kPrintAll, 0, 0, family.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(LineCells), 4 + 8), std::string("Ken\0", 4) + Sj("花の名前"));
  EXPECT_EQ(printer.MeasureMessage(family.c_str()), 2 + 4);
}

TEST_F(MarkupLayout, GroupAndMonoRuby) {
  TextSettings.rubiFlag = 1;
  CMessagePrinter printer(nullptr);
  const std::string group = Sj("漢字#［2かんじ］です");
  printer.PrintMessage(0, kPrintAll, 0, 0, group.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), Sj("漢字です"));
  ASSERT_EQ(printer.rubyCount, 1);
  EXPECT_EQ(printer.rubyTable[0].baseCount, 2);
  EXPECT_EQ(printer.rubyTable[0].rubyLength, 3);
  EXPECT_EQ(printer.rubyTable[0].startCell, 0);
  EXPECT_EQ(std::string(printer.rubyTexts[0], 6), Sj("かんじ"));
  // The count resumes only at #］: a ruby closed by a plain bracket ends it.
  EXPECT_EQ(printer.MeasureMessage(group.c_str()), 2);

  const std::string mono = Sj("これは#強・・］大事");
  printer.PrintMessage(0, kPrintAll, 0, 0, mono.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), Sj("これは大事"));
  ASSERT_EQ(printer.rubyCount, 1);
  EXPECT_EQ(printer.rubyTable[0].baseCount, 2);
  EXPECT_EQ(printer.rubyTable[0].rubyLength, -1);
  EXPECT_EQ(printer.rubyTable[0].startCell, 1);

  struct Case {
    const char* utf8;
    const char* cells;
    int rubies;
  };
  const std::vector<Case> cases = {
      {"あ#［0かな］い", "あかな］い", 0},        // a count outside 1..9: the rest prints
      {"#［2かな］あ", "あ", 0},                  // no cells for the ruby to stand over
      {"あい#［2かな", "あい", 0},                // the end of the text ends the scan
      {"あ#強い\r\nう", "あう", 0},               // CR LF ends the scan and is consumed
      {"あいう#［３かな］え", "あいうえ", 1},     // a full-width count
      {"漢字#［2か］#［1じ］", "漢字", 2},
  };
  for (const Case& c : cases) {
    const std::string text = Sj(c.utf8);
    printer.PrintMessage(0, kPrintAll, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
    EXPECT_EQ(Cells(), Sj(c.cells)) << c.utf8;
    EXPECT_EQ(printer.rubyCount, c.rubies) << c.utf8;
  }

  // An unterminated ruby swallows 100 characters, which then print nothing.
  std::string longRuby = Sj("あ#強");
  for (int k = 0; k < 150; ++k) longRuby += Sj("い");
  printer.PrintMessage(0, kPrintAll, 0, 0, longRuby.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  std::string expected = Sj("あ");
  for (int k = 0; k < 50; ++k) expected += Sj("い");
  EXPECT_EQ(Cells(), expected);
  EXPECT_EQ(printer.rubyCount, 0);

  // Group ruby needs "rubiFlag".
  TextSettings.rubiFlag = 0;
  printer.PrintMessage(0, kPrintAll, 0, 0, group.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), Sj("漢字です"));
  EXPECT_EQ(printer.rubyCount, 0);
}

TEST_F(MarkupLayout, ColoursTurnOnAtTheFirstColourMarkup) {
  CMessagePrinter printer(nullptr);
  const std::string text = Sj("#赤危険#白です");
  printer.PrintMessage(0, kPrintAll, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), Sj("危険です"));
  const uint32_t red = 0x0000FF, white = 0xFFFFFF;  // GDI order: red in the low byte
  EXPECT_EQ(std::vector<uint32_t>(LineColours, LineColours + 4), (std::vector<uint32_t>{red, red, white, white}));

  // Cells before the first colour markup of a later line take the colour in
  // effect at the end of the line before.
  const std::string carried = Sj("あ#青い\nう#桜え");
  printer.PrintMessage(0, kPrintAll, 0, 0, carried.c_str(), 24, 0, 0, 0, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), Sj("うえ"));
  EXPECT_EQ(LineColours[0], 0xFF0000u);  // blue
  EXPECT_EQ(LineColours[1], 0xC4D2FCu);  // 252, 210, 196
  EXPECT_EQ(printer.MeasureMessage(carried.c_str()), 2);
}

TEST_F(MarkupLayout, IconsDashesAndWideningOfSingleBytes) {
  CMessagePrinter printer(nullptr);
  struct Case {
    std::string text;
    std::string cells;
  };
  const std::vector<Case> cases = {
      {Sj("…あ"), IconCell(1) + Sj("あ")},
      {Sj("―"), IconCell(2)},
      {Sj("――――"), IconCell(2) + IconCell(3) + IconCell(3) + IconCell(4)},
      {Sj("#心#薔"), IconCell(5) + IconCell(11)},
      {"A\\~ \x7F", Sj("Ａ￥～　■")},
      {"\xB6\xDE\xCA\xDF", Sj("カ゛ハ゜")},  // half-width kana with separate voicing marks
      {Sj("#続あ#続"), Sj("あ")},             // unknown markup disappears
      {Sj("あ") + "\x01\r" + Sj("い"), Sj("あい")},  // control bytes are skipped
      {Sj("あ") + "\x82", Sj("あ")},           // a lead byte cut by the terminator ends the text
      {Sj("#１２"), ""},                       // replacement strings need their object
  };
  for (const Case& c : cases) {
    printer.PrintMessage(0, kPrintAll, 0, 0, c.text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
    EXPECT_EQ(Cells(), c.cells) << Cp932ToUtf8Lossy(c.text);
  }
  EXPECT_EQ(printer.MeasureMessage(Sj("#心あ#［2かな#］い\nう").c_str()), 3);
  EXPECT_EQ(printer.MeasureMessage((Sj("あ") + "\x82").c_str()), 1);

  TextSettings.santenUseFlag = 0;
  TextSettings.dashUseFlag = 0;
  const std::string plain = Sj("…―");
  printer.PrintMessage(0, kPrintAll, 0, 0, plain.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), plain);
}

TEST_F(MarkupLayout, ReplacementStringsInBothTextModes) {
  CMessagePrinter printer(nullptr);
  COkikaeData strings(0);
  OkikaeData = &strings;
  strings.SetUserString(12, Sj("花子").c_str());
  strings.SetSystemString(3, Sj("星").c_str());
  printer.PrintMessage(0, kPrintAll, 0, 0, Sj("#１２と#シ３と#シ").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), Sj("花子と星と") + Sj("システム置き換え文字列００"));
  printer.PrintMessage(0, kPrintAll, 0, 0, Sj("#１２３４").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), "");  // string 1234 does not exist

  TextSettings.codeByte = 1;
  COkikaeData single(0);
  OkikaeData = &single;
  printer.PrintMessage(0, kPrintAll, 0, 0, "#99", 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), "rreeppllaaccee9999");  // single-byte cells hold their byte twice
  printer.PrintMessage(0, kPrintAll, 0, 0, "#123|#S7", 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(Cells(), "rreeppllaaccee112233||ssyysstteemm0077");
  EXPECT_EQ(printer.MeasureMessage("#123|#S7"), 9 + 1 + 1 + 8);
}

TEST_F(MarkupLayout, LinesHoldAtMost256Cells) {
  CMessagePrinter printer(nullptr);
  std::string text;
  for (int k = 0; k < 253; ++k) text += Sj("あ");
  text += Sj("#名いいいいい");  // the name no longer fits whole: dropped
  printer.PrintMessage(0, kPrintAll, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  const std::string cells = Cells();
  ASSERT_EQ(cells.size(), 512u);
  EXPECT_EQ(cells.substr(506), Sj("いいい"));
}

// Printing on the headless fonts: a double-byte glyph of size s fills its cell
// but for a one-pixel border, so the middle of a cell shows whether it was put.
class PrinterOnScreen : public PrinterState {
 protected:
  PrinterOnScreen() {
    renderer_.reset(CTextRenderer::Create(nullptr));
    printer_ = std::make_unique<CMessagePrinter>(renderer_.get());
  }
  ~PrinterOnScreen() override {
    printer_.reset();
    renderer_->Release();
  }
  // Cell k of a 24-pixel line at (0, y) shows colour.
  uint32_t CellMiddle(int k, int y = 0) const { return screen_.At(24 * k + 12, y + 12); }

  CTempGameFolder folder_;
  CTestScreen screen_{320, 160};
  std::vector<uint8_t> spans_ = std::vector<uint8_t>(32 * 160);
  CAllPicture blitters_;
  CAllGeo fills_{spans_.data()};
  std::unique_ptr<CTextRenderer> renderer_;
  std::unique_ptr<CMessagePrinter> printer_;
};

TEST_F(PrinterOnScreen, ShowsTheAskedRangeAndReturnsWhatIsLeft) {
  const std::string text = Sj("あいうえおかきくけこ");
  renderer_->SetFontSize(24);
  EXPECT_EQ(printer_->PrintMessage(3, 5, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0), 5);
  std::vector<uint32_t> shown;
  for (int k = 0; k < 10; ++k) shown.push_back(CellMiddle(k));
  EXPECT_EQ(shown, (std::vector<uint32_t>{0, 0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0}));

  EXPECT_EQ(printer_->PrintMessage(0, kPrintAll, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0), 10 - 1000);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(CellMiddle(k), 0xFFFFFFu) << k;
  EXPECT_TRUE(screen_.SpareRowsUntouched());
}

TEST_F(PrinterOnScreen, LinesStepDownAndTheLastLineCounts) {
  const std::string text = Sj("あいう\nえお#改か");
  renderer_->SetFontSize(24);
  EXPECT_EQ(printer_->PrintMessage(0, kPrintAll, 0, 0, text.c_str(), 24, 0, 255, 0, 0, -1, -1, -1, 0), 1 - 1000);
  auto firstLitRow = [&](int x, int from) {
    for (int y = from; y < screen_.Height(); ++y)
      if (screen_.At(x, y) == 0x00FF00) return y;
    return -1;
  };
  // Size 24 with line step -1: 28 pixels from line to line; #改 starts a line.
  const int top = firstLitRow(12, 0);
  ASSERT_GE(top, 0);
  EXPECT_EQ(firstLitRow(36, 24), top + 28);  // お of the second line
  EXPECT_EQ(firstLitRow(12, top + 28 + 24), top + 56);
  EXPECT_EQ(screen_.At(36, top + 56), 0u);   // the third line holds only か
  EXPECT_EQ(screen_.At(60, top + 28), 0u);
}

TEST_F(PrinterOnScreen, NothingIsPutWithoutAFontOrPastTheTextsEnd) {
  const std::string text = Sj("あいう");
  // A fresh renderer has no font selected: the line cannot be drawn.
  EXPECT_EQ(printer_->PrintMessage(0, 5, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0), -5);
  renderer_->SetFontSize(24);
  // A markup cut by the end of the text ends the walk before its line.
  EXPECT_EQ(printer_->PrintMessage(0, 5, 0, 0, (text + "#").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0), -5);
  for (uint32_t p : screen_.Visible()) ASSERT_EQ(p, 0u);
  EXPECT_EQ(printer_->PrintMessage(0, 5, 0, 0, (text + "\x82").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0), 3 - 5);
}

TEST_F(PrinterOnScreen, ClipRowsShowABandOfEachLine) {
  renderer_->SetFontSize(24);
  printer_->PrintMessage(0, kPrintAll, 0, 20, Sj("あ").c_str(), 24, -1, -1, -1, 0, -1, -1, 8, 4);
  for (int y = 0; y < screen_.Height(); ++y) {
    const bool inBand = y >= 28 && y < 32;
    EXPECT_EQ(screen_.At(12, y), inBand ? 0xFFFFFFu : 0u) << y;
  }
}

TEST_F(PrinterOnScreen, TheHorizontalClipWindowKeepsAScrollingLineInsideItsColumns) {
  renderer_->SetFontSize(24);
  printer_->clipLeft = 30;
  printer_->clipRight = 100;
  printer_->clipOn = 1;
  // Drawn from x -10: cell k covers -10 + 24 k ..; only columns 30 .. 99 show.
  printer_->PrintMessage(0, kPrintAll, -10, 0, Sj("あいうえおか").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  for (int x = 0; x < screen_.Width(); ++x) {
    const bool lit = screen_.At(x, 12) != 0;
    if (x < 30 || x >= 100) {
      EXPECT_FALSE(lit) << x;
    }
  }
  EXPECT_EQ(screen_.At(50, 12), 0xFFFFFFu);
  EXPECT_EQ(screen_.At(98, 12), 0xFFFFFFu);
  // Off again, the whole line shows.
  printer_->clipOn = 0;
  printer_->PrintMessage(0, kPrintAll, -10, 0, Sj("あいうえおか").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(screen_.At(10, 12), 0xFFFFFFu);
  EXPECT_EQ(screen_.At(120, 12), 0xFFFFFFu);
}

TEST_F(PrinterOnScreen, ALineWithoutColourMarkupIsDrawnInTheTextColour) {
  renderer_->SetFontSize(24);
  printer_->PrintMessage(0, kPrintAll, 0, 0, Sj("#赤あ\nい\nう#青え").c_str(), 24, -1, -1, -1, 0, 30, -1, -1, 0);
  EXPECT_EQ(CellMiddle(0, 0), 0xFF0000u);
  EXPECT_EQ(CellMiddle(0, 30), 0xFFFFFFu);
  EXPECT_EQ(CellMiddle(0, 60), 0xFF0000u);  // carried from the end of the first line
  EXPECT_EQ(CellMiddle(1, 60), 0x0000FFu);
}

TEST_F(PrinterOnScreen, TheCharacterBeingRevealedGrowsIn) {
  renderer_->SetFontSize(24);
  renderer_->glyphCache->effectColorR = 0;
  renderer_->glyphCache->effectColorG = 255;
  renderer_->glyphCache->effectColorB = 0;
  printer_->growFlags = 16;  // a box of the effect colour
  printer_->growProgress = 1000;
  printer_->PrintMessage(0, 2, 0, 0, Sj("あいう").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(CellMiddle(1), 0xFFFFFFu);
  EXPECT_EQ(CellMiddle(2), 0x00FF00u);
  // The whole line shown: no growing part.
  screen_.Fill(0);
  printer_->PrintMessage(0, 3, 0, 40, Sj("あいう").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(CellMiddle(2, 40), 0xFFFFFFu);
  EXPECT_EQ(screen_.At(24 * 3 + 12, 52), 0u);
}

TEST_F(PrinterOnScreen, SoftEdgedLinesFadeAtTheWindowEdges) {
  renderer_->SetFontSize(24);
  printer_->softEdgeMode = 1;
  printer_->softLeft = 0;
  printer_->softRight = 72;
  printer_->PrintMessage(0, kPrintAll, 0, 0, Sj("あいうえ").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  EXPECT_EQ(CellMiddle(1), 0xFFFFFFu);
  for (int k : {0, 2}) {
    EXPECT_NE(CellMiddle(k), 0u) << k;
    EXPECT_LT(CellMiddle(k) & 0xFF, 0xFFu) << k;
  }
  EXPECT_EQ(CellMiddle(3), 0u);  // right of the window
}

TEST_F(PrinterOnScreen, GarbageTextStaysInsideItsBuffers) {
  // Bytes weighted towards markup, lead bytes and the ruby brackets.
  const std::string pieces[] = {"#", "\x81", "\x82", "\x6E", "\x6D", "\x4F", "\r\n", "\n", "]", "[", "1", "9",
                                "S", ".", "\xE0", "\x5C", "a", "\xA0", Sj("［"), Sj("］"), Sj("強"), Sj("シ"),
                                Sj("―"), Sj("…"), Sj("赤"), Sj("名"), Sj("改")};
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0x7FFF;
  };
  COkikaeData strings(0);
  OkikaeData = &strings;
  TextSettings.rubiFlag = 1;
  renderer_->SetFontSize(24);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int count = static_cast<int>(next() % 400);
    for (int k = 0; k < count; ++k) text += pieces[next() % std::size(pieces)];
    TextSettings.codeByte = 2;
    printer_->PrintMessage(0, kPrintAll, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, 0, -1, 0);
    ASSERT_GE(printer_->MeasureMessage(text.c_str()), 0);
    ASSERT_LE(printer_->rubyCount, kRubyEntryCount);
    for (int k = 0; k < printer_->rubyCount; ++k) {
      ASSERT_GE(printer_->rubyTable[k].startCell, 0);
      ASSERT_GE(printer_->rubyTable[k].baseCount, 1);
    }
    TextSettings.codeByte = 1;
    CMessagePrinter single(nullptr);
    single.PrintMessage(1, 4, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, -1, 2, 3);
    ASSERT_GE(single.MeasureMessage(text.c_str()), 0);
  }
  EXPECT_TRUE(screen_.SpareRowsUntouched());
}

TEST_F(PrinterOnScreen, SizedPrintSelectsTheSizeAndLeavesTheFontUnready) {
  // Also when another screen printed in a size of its own last and left it
  // selected: the line is in 20, not in 24.
  for (const int32_t leftSelected : {0, 24}) {
    SCOPED_TRACE(leftSelected);
    if (leftSelected) renderer_->SetFontSize(leftSelected);
    const int32_t y = leftSelected ? 60 : 0;
    printer_->PrintMessageSized(0, y, Sj("あ").c_str(), 20, -1, -1, -1, 0, -1, -1);
    EXPECT_EQ(renderer_->requestedSize, 20);
    EXPECT_EQ(renderer_->FontReady, 0);
    EXPECT_EQ(screen_.At(10, y + 10), 0xFFFFFFu);
    EXPECT_EQ(screen_.At(22, y + 10), 0u);
    EXPECT_EQ(screen_.At(10, y + 22), 0u);
  }
}

TEST_F(PrinterOnScreen, RubyStandsAboveItsBaseCells) {
  // The renderer keeps ruby pictures only when made with "rubiFlag".
  renderer_->Release();
  TextSettings.rubiFlag = 1;
  renderer_.reset(CTextRenderer::Create(nullptr));
  printer_ = std::make_unique<CMessagePrinter>(renderer_.get());
  renderer_->SetFontSize(24);
  const int y = 60;
  printer_->PrintMessage(0, kPrintAll, 0, y, Sj("漢字#［2かんじ］です").c_str(), 24, -1, -1, -1, 0, -1, -1, -1, 0);
  ASSERT_EQ(renderer_->rubySize, 9);
  // Three ruby characters of size 9, centred over the first two cells.
  bool overBase = false, overRest = false;
  for (int row = y - 9; row < y; ++row) {
    for (int x = 0; x < 48; ++x) overBase |= screen_.At(x, row) == 0xFFFFFF;
    for (int x = 48; x < 96; ++x) overRest |= screen_.At(x, row) != 0;
  }
  EXPECT_TRUE(overBase);
  EXPECT_FALSE(overRest);
  for (int row = 0; row < y - 9; ++row) ASSERT_EQ(screen_.At(24, row), 0u) << row;
}

}  // namespace
}  // namespace tsumugi::testing
