// The text renderer on the headless font service, whose glyphs are known boxes:
// at size n a double-byte glyph covers surface pixels [1, 2n - 1) in both
// directions of its cell, so the averaged line picture has exact masks.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "graphics/CAllGeo.h"
#include "graphics/CAllPicture.h"
#include "graphics/PicturePacks.h"
#include "graphics/ScreenPixels.h"
#include "lib/DwqWriter.h"
#include "support/TempGameFolder.h"
#include "support/TestScreen.h"
#include "text/CGlyphCache.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using testing::CTestScreen;

constexpr uint16_t kA = 0x82A0;      // あ
constexpr uint16_t kI = 0x82A2;      // い
constexpr uint16_t kSpace = 0x8140;  // the full-width space: blank
constexpr uint32_t kWhite = 0xFFFFFF;

std::string Cp932(const char* utf8) { return *Utf8ToCp932(utf8); }

class TextRendererTest : public ::testing::Test {
 protected:
  TextRendererTest() : screen(800, 600, 0) {
    ResetTextSettings();
    savedDirty_ = DirtyRectList;
    OpenPicturePacks();
  }
  ~TextRendererTest() override {
    if (renderer) {
      renderer->Release();
      delete renderer;
    }
    ReleasePicturePacks();
    ResetTextSettings();
    DirtyRectList = savedDirty_;
  }

  CTextRenderer* Make() {
    renderer = CTextRenderer::Create(nullptr);
    return renderer;
  }
  // Renders the cells (lead << 8 | trail, or 0x80 << 8 | icon) with text as the key.
  int32_t Render(const std::vector<uint16_t>& cells, const std::string& text, int32_t r = -1, int32_t g = -1,
                 int32_t b = -1, int32_t spacing = 0, int32_t outline = -1, const uint32_t* colours = nullptr,
                 int32_t rubyCount = 0, const RubyEntry* ruby = nullptr, const char* const* rubyTexts = nullptr) {
    cells_.assign(cells.size() * 2 + 1, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
      cells_[2 * i] = uint8_t(cells[i] >> 8);
      cells_[2 * i + 1] = uint8_t(cells[i] & 0xFF);
    }
    return renderer->RenderCells(cells_.data(), text.c_str(), r, g, b, spacing, outline, colours, rubyCount,
                                 int32_t(cells.size()), ruby, rubyTexts);
  }
  uint8_t Mask(int32_t x, int32_t y) const { return renderer->LinePicture.mask[y * renderer->LinePicture.width + x]; }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return renderer->LinePicture.Pixels32()[y * renderer->LinePicture.width + x];
  }
  uint32_t Screen(int32_t x, int32_t y) const { return ScreenPixels.pixels[y * ScreenPixels.width + x]; }

  // An icon strip of `cells` glyph cells (50 x 48 each), glyph 1 holding three
  // pixels at its top-left corner and a block [10, 20) x [10, 20).
  void WriteIcons(int32_t cells) {
    tools::SDwqPicture p;
    p.kind = '2';
    p.width = 50 * cells;
    p.height = 48;
    p.pixels.assign(size_t(p.width) * 48, 0);
    auto set = [&](int32_t x, int32_t y) { p.pixels[size_t(y) * size_t(p.width) + size_t(x)] = 0x010101; };
    set(0, 0), set(1, 0), set(0, 1);
    for (int32_t y = 10; y < 20; ++y)
      for (int32_t x = 10; x < 20; ++x) set(x, y);
    p.mask.assign(p.pixels.size(), 255);
    folder.Write("dwq/sys/spfont24.dwq", tools::BuildDwq(p));
  }

  CTempGameFolder folder;
  CTestScreen screen;
  CAllPicture blitters;
  std::vector<uint8_t> spans = std::vector<uint8_t>(600 * 32);
  CAllGeo fills{spans.data()};
  CTextRenderer* renderer = nullptr;
  std::vector<uint8_t> cells_;
  SDirtyRectList savedDirty_;
};

TEST_F(TextRendererTest, AveragesTwoByTwoBlocksIntoFiveMaskLevels) {
  WriteIcons(10);
  Make();
  renderer->SetFontSize(24);
  EXPECT_EQ(Render({kA, kSpace}, "a"), 24 << 16 | 48);
  struct {
    int32_t x, y;
    uint8_t mask;
  } const cases[] = {
      {0, 0, 64},    // one sample of four: the box starts at surface (1, 1)
      {1, 0, 128},   // two samples
      {1, 1, 255},   // inside
      {23, 23, 64},  // the bottom-right corner
      {23, 5, 128},  // the right edge
      {24, 5, 0},    // the blank cell
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mask(c.x, c.y), c.mask) << c.x << "," << c.y;
    EXPECT_EQ(Pixel(c.x, c.y), c.mask ? kWhite : kLineKeyColour) << c.x << "," << c.y;
  }

  // Three samples of four come from the icon strip's corner; the block at
  // [10, 20) gives whole pixels from 5 to 9.
  renderer->SetFontSize(24);
  EXPECT_EQ(Render({0x8001}, "icon", 0, 255, 0), 24 << 16 | 24);
  EXPECT_EQ(Mask(0, 0), 192);
  EXPECT_EQ(Pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(Mask(5, 5), 255);
  EXPECT_EQ(Mask(9, 9), 255);
  EXPECT_EQ(Mask(10, 10), 0);
  // At size 12 the 50 x 48 cell is sampled into a 26 x 24 box: the corner keeps
  // two of its samples and the block lands on surface columns 6-10, rows 5-9.
  renderer->SetFontSize(12);
  EXPECT_EQ(Render({0x8001}, "icon12"), 12 << 16 | 12);
  EXPECT_EQ(Mask(0, 0), 128);
  EXPECT_EQ(Mask(3, 3), 255);
  EXPECT_EQ(Mask(2, 2), 0);
  EXPECT_EQ(Mask(5, 2), 64);   // surface column 10 of row 5 only
  EXPECT_EQ(Mask(5, 3), 128);  // surface column 10 of rows 6 and 7
  // Glyphs past the strip and numbers outside 1..20 draw nothing.
  renderer->SetFontSize(24);
  Render({0x800B, 0x8015}, "beyond");
  for (int32_t x = 0; x < 48; ++x) EXPECT_EQ(Mask(x, 5), 0) << x;
}

TEST_F(TextRendererTest, ColoursAreTheMeanOfTheCoveredSamplesAndDefaultsFollowRed) {
  Make();
  renderer->SetFontSize(24);
  // With spacing -1 the second cell's box starts at surface column 47, next to
  // the first's last column 46: screen column 23 mixes both colours.
  const uint32_t colours[2] = {0x0000FF, 0xFF0000};  // GDI order: red, blue
  Render({kA, kA}, "mix", -1, -1, -1, -1, -1, colours);
  EXPECT_EQ(Pixel(5, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(23, 5), 0x7F007Fu);
  EXPECT_EQ(Mask(23, 5), 255);
  EXPECT_EQ(Pixel(30, 5), 0x0000FFu);

  struct {
    int32_t r, g, b;
    uint32_t pixel;
  } const cases[] = {{-1, -1, -1, 0xFFFFFF}, {10, -1, -1, 0x0A0A0A}, {10, 20, -1, 0x0A1414}, {1, 2, 3, 0x010203}};
  for (const auto& c : cases) {
    Render({kA}, "default" + std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b), c.r, c.g, c.b);
    EXPECT_EQ(Pixel(5, 5), c.pixel) << c.r << " " << c.g << " " << c.b;
  }
  // Ink in the colour of an empty surface pixel still counts as ink.
  Render({kA}, "grey", 0x50, 0x50, 0x50);
  EXPECT_EQ(Mask(5, 5), 255);
  EXPECT_EQ(Pixel(5, 5), 0x505050u);
}

TEST_F(TextRendererTest, OutlineRingReachesTwoPixelsRightAndDownUnderTheGlyph) {
  SetFukuroMojiType(2);
  Make();
  renderer->SetFontSize(24);
  Render({kA, kSpace}, "ring", -1, -1, -1, 0, 0x000000);
  struct {
    int32_t x, y;
    uint8_t mask;
    uint32_t pixel;
  } const cases[] = {
      {1, 1, 255, kWhite},            // inside the glyph
      {0, 0, 64, kWhite},             // nothing left of or above the glyph
      {0, 10, 128, kWhite},           // the glyph's edge replaces the outline's
      {23, 10, 128, kWhite},
      {24, 10, 255, 0x000000},        // outline only, one pixel right
      {25, 10, 128, 0x000000},        // the outline's last surface column
      {26, 10, 0, kLineKeyColour},
      {10, 0, 128, kWhite},           // nothing above either
      {24, 23, 255, 0x000000},        // right and down, cut by the line's height
      {25, 23, 128, 0x000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Mask(c.x, c.y), c.mask) << c.x << "," << c.y;
    EXPECT_EQ(Pixel(c.x, c.y), c.pixel) << c.x << "," << c.y;
  }
}

TEST_F(TextRendererTest, OutlineTypesSetTheirPatterns) {
  struct {
    int32_t type;
    std::vector<std::pair<int, int>> set;  // (column, row)
  } const cases[] = {
      {0, {{2, 2}}},
      {1, {{1, 0}, {1, 2}, {0, 1}, {2, 1}}},
      {2, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {3, {{2, 2}, {1, 2}, {2, 1}}},
      {4, {{0, 0}}},
      {5, {{0, 0}, {0, 1}, {1, 0}}},
      {6, {{1, 0}, {1, 2}}},
      {7, {{0, 1}, {2, 1}}},
      {8, {}},
      {-1, {}},
  };
  for (const auto& c : cases) {
    SetFukuroMojiType(2);
    SetFukuroMojiType(c.type);
    uint8_t expected[3][3] = {};
    for (auto [column, row] : c.set) expected[column][row] = 1;
    EXPECT_EQ(std::memcmp(expected, TextSettings.OutlinePattern, 9), 0) << c.type;
  }
}

TEST_F(TextRendererTest, SizesClampAndFontReadyGatesUncachedLines) {
  TextSettings.rubiFlag = 1;
  Make();
  EXPECT_EQ(renderer->FontReady, 0);
  EXPECT_EQ(Render({kA}, "early"), 0);  // no size selected yet
  EXPECT_EQ(renderer->lastEntry, -1);

  renderer->SetFontSize(0);
  EXPECT_EQ(renderer->currentSize, 1);
  EXPECT_EQ(renderer->requestedSize, 0);
  renderer->SetFontSize(100);
  EXPECT_EQ(renderer->currentSize, 72);
  EXPECT_EQ(renderer->rubySize, 40);  // from the size asked for
  EXPECT_EQ(renderer->FontReady, 1);

  renderer->SetFontSize(24);
  EXPECT_EQ(renderer->rubySize, 9);
  const std::string ruby = Cp932("かんじ");
  const char* rubyTexts[1] = {ruby.c_str()};
  const RubyEntry entries[1] = {{2, 3, 0}};
  EXPECT_EQ(Render({kA, kI}, "ruby line", -1, -1, -1, 0, -1, nullptr, 1, entries, rubyTexts), 24 << 16 | 48);
  EXPECT_EQ(renderer->FontReady, 0);
  EXPECT_EQ(renderer->currentSize, 9);  // the ruby font is selected
  // The ruby of three 9-pixel characters (advance 10) is centred over 48 columns.
  const CPicture& rp = *renderer->RubyPicture;
  // Ruby x0 = 9, step 10: the characters cover surface columns 19-34, 39-54 and 59-74.
  struct {
    int32_t x;
    uint8_t mask;
  } const rubyCases[] = {{8, 0}, {9, 128}, {12, 255}, {18, 0}, {22, 255}, {36, 255}, {38, 0}};
  for (const auto& c : rubyCases) EXPECT_EQ(rp.mask[4 * rp.width + c.x], c.mask) << c.x;
  EXPECT_EQ(renderer->glyphCache->Entry(renderer->lastEntry).hasRuby, 1);
  // Without a new size an uncached line draws nothing; the cached one still comes back.
  EXPECT_EQ(Render({kA}, "another"), 0);
  EXPECT_EQ(Render({kA, kI}, "ruby line", -1, -1, -1, 0, -1, nullptr, 1, entries, rubyTexts), 24 << 16 | 48);
  EXPECT_GE(renderer->lastEntry, 0);
}

TEST_F(TextRendererTest, MonoRubyIsCentredPerCharacterAndTakesTheColourOfItsBase) {
  TextSettings.rubiFlag = 1;
  TextSettings.rubiColorR = 0, TextSettings.rubiColorG = 255, TextSettings.rubiColorB = 0;
  Make();
  const std::string ruby = Cp932("かな");
  const char* rubyTexts[2] = {ruby.c_str(), ruby.c_str() + 2};
  // One mono ruby per cell: x0 = (24 - 10) / 2 = 7 over cell 0 and 31 over cell 1.
  const RubyEntry entries[2] = {{1, -1, 0}, {1, -1, 1}};
  const uint32_t colours[2] = {0xFFFFFF, 0x0000FF};  // the second cell red: the ruby colour starts there
  struct {
    int32_t fix;
    uint32_t second;
  } const cases[] = {{0, 0xFF0000}, {1, 0x00FF00}};
  for (const auto& c : cases) {
    TextSettings.rubiColorFix = c.fix;
    renderer->SetFontSize(24);
    Render({kA, kI}, "mono" + std::to_string(c.fix), 255, 255, 255, 0, -1, colours, 2, entries, rubyTexts);
    const CPicture& rp = *renderer->RubyPicture;
    auto mask = [&](int32_t x) { return rp.mask[4 * rp.width + x]; };
    auto pixel = [&](int32_t x) { return rp.Pixels32()[4 * rp.width + x]; };
    EXPECT_EQ(mask(6), 0);
    EXPECT_EQ(mask(7), 128);
    EXPECT_EQ(mask(10), 255);
    EXPECT_EQ(pixel(10), 0x00FF00u);  // the first cell keeps the given colour: the settings' colour
    EXPECT_EQ(mask(16), 0);
    EXPECT_EQ(mask(30), 0);
    EXPECT_EQ(mask(35), 255);
    EXPECT_EQ(pixel(35), c.second) << c.fix;
    EXPECT_EQ(mask(40), 0);
  }
}

TEST_F(TextRendererTest, LineWidthIsCutAtTheScreenAndLongKeysAreNotCached) {
  Make();
  renderer->SetFontSize(24);
  std::vector<uint16_t> many(256, kA);
  EXPECT_EQ(Render(many, "wide"), 24 << 16 | 800);
  EXPECT_GE(renderer->lastEntry, 0);
  const std::string longKey(255, 'x');
  EXPECT_EQ(Render({kA}, longKey), 24 << 16 | 24);
  EXPECT_EQ(renderer->lastEntry, -1);
  EXPECT_EQ(renderer->glyphCache->count, 1);
}

TEST_F(TextRendererTest, SurvivesAbsurdSizesSpacingsAndRubyEntries) {
  TextSettings.rubiFlag = 1;
  TextSettings.rubiPercent = INT32_MAX;
  TextSettings.rubiSukima = INT32_MIN;
  Make();
  const std::string ruby = Cp932("かな");
  const char* rubyTexts[3] = {ruby.c_str(), ruby.c_str(), nullptr};
  const RubyEntry entries[3] = {{INT32_MAX, INT32_MAX, 5}, {-5, -1, INT32_MAX}, {1, 2, 0}};
  for (int32_t size : {INT32_MAX, INT32_MIN, 24}) {
    renderer->SetFontSize(size);
    for (int32_t spacing : {INT32_MAX, INT32_MIN, -24, 0}) {
      Render({kA, kI, 0x8003}, "absurd" + std::to_string(size) + std::to_string(spacing), -1, -1, -1, spacing,
             0xFFFFFF, nullptr, 3, entries, rubyTexts);
      renderer->PutLineGrowing(-10, 590, 0, 0, 800, 72, INT32_MAX, 1 | 2 | 4, 1000);
      renderer->PutLine(INT32_MIN / 2, INT32_MIN / 2, 0, 0, 800, 72);
    }
  }
  // The ruby clears FontReady: one line is drawn (and cached) per size set.
  EXPECT_EQ(renderer->glyphCache->count, 3);
}

TEST_F(TextRendererTest, SingleByteGlyphsShiftRightOnTheSurface) {
  TextSettings.codeByte = 1;
  struct {
    int32_t shift;
    uint8_t firstMask, secondMask;
  } const cases[] = {{2, 0, 128}, {1, 0, 255}, {0, 128, 255}};  // the box starts at surface 1 + shift
  for (const auto& c : cases) {
    TextSettings.rightShift1Byte = c.shift;
    Make();
    renderer->SetFontSize(24);
    EXPECT_EQ(Render({0x4141, 0x4242}, "AB" + std::to_string(c.shift)), 24 << 16 | 24);
    EXPECT_EQ(Mask(0, 5), c.firstMask) << c.shift;
    EXPECT_EQ(Mask(1, 5), c.secondMask) << c.shift;
    renderer->Release();
    delete renderer;
    renderer = nullptr;
  }
}

TEST_F(TextRendererTest, FacesComeFromTheFontTypeTheChosenFaceAndTheFallback) {
  SetFontFaceNames("My?Gothic", "My?Mincho", "?");
  EXPECT_STREQ(TextSettings.gothicFace, "My Gothic");
  char name[8] = "\x83??";
  BlankFaceNameChar(name, '?', true);  // the trail byte of a character stays
  EXPECT_STREQ(name, "\x83? ");

  struct {
    int32_t type, chosen;
    bool names;
    std::string primary, fallback;
  } const cases[] = {
      {0, 0, true, "My Gothic", "My Gothic"},
      {1, 0, true, "My Mincho", "My Mincho"},
      {1, 1, true, "Chosen", "My Mincho"},
      {0, 0, false, FixedText(EFixedText::kDefaultFontFace), FixedText(EFixedText::kDefaultFontFace)},
      {1, 0, false, FixedText(EFixedText::kMinchoFontFace), FixedText(EFixedText::kMinchoFontFace)},
  };
  for (const auto& c : cases) {
    ResetTextSettings();
    if (c.names) SetFontFaceNames("My?Gothic", "My?Mincho", "?");
    TextSettings.fontType = c.type;
    TextSettings.fontChosen = c.chosen;
    std::strcpy(TextSettings.chosenFace, "Chosen");
    Make();
    EXPECT_EQ(renderer->primaryFace, c.primary) << c.type << c.chosen;
    EXPECT_EQ(renderer->fallbackFace, c.fallback) << c.type << c.chosen;
    renderer->Release();
    delete renderer;
    renderer = nullptr;
  }

  // A primary face that cannot be opened falls back, at twice the size.
  ResetTextSettings();
  SetFontFaceNames("My?Gothic", nullptr, "?");
  TextSettings.fontChosen = 1;
  std::strcpy(TextSettings.chosenFace, "Gone");
  TextSettings.fontWeight = 400;
  folder.host.fonts.refusedFaces = {"Gone"};
  folder.host.fonts.opens.clear();
  Make();
  renderer->SetFontSize(30);
  ASSERT_GE(folder.host.fonts.opens.size(), 2u);
  const SHeadlessFontOpen& last = folder.host.fonts.opens.back();
  EXPECT_EQ(last.face, "My Gothic");
  EXPECT_EQ(last.pixelSize, 60);
  EXPECT_EQ(last.weight, 400);
  EXPECT_EQ(Render({kA}, "fallback"), 30 << 16 | 30);
  EXPECT_EQ(Mask(5, 5), 255);
  // Sizes whose font was made once are not made again.
  const size_t opens = folder.host.fonts.opens.size();
  renderer->SetFontSize(24);
  renderer->SetFontSize(30);
  EXPECT_EQ(folder.host.fonts.opens.size(), opens);
}

TEST_F(TextRendererTest, PutsDrawTheRevealedPartAndTheGrowingCell) {
  Make();
  renderer->SetFontSize(24);
  Render({kA, kI}, "put");
  DirtyRectList.Clear();
  DirtyRectList.fullRedraw = 0;
  renderer->PutLine(100, 50, 0, 0, 24, 24);
  EXPECT_EQ(Screen(105, 55), kWhite);
  EXPECT_EQ(Screen(129, 55), 0u);  // the second character is not revealed
  EXPECT_EQ(DirtyRectList.count, 1);

  struct {
    int32_t flags, progress;
    int32_t x, y;
    uint32_t expected;
  } const cases[] = {
      {1 | 2, 500, 130, 56, kWhite},  // the middle half of the next cell
      {1 | 2, 500, 129, 56, 0},
      {1 | 2, 500, 142, 56, 0},
      {1 | 2, 500, 130, 68, 0},
      {16, 1000, 125, 51, 0x00FF00},  // a box of the effect colour
      {16, 0, 125, 51, 0},            // progress 0: only the revealed part
      {0, 1000, 130, 56, kWhite},
  };
  for (const auto& c : cases) {
    screen.Fill(0);
    renderer->SetEffectColour(0, 255, 0, 100);
    renderer->PutLineGrowing(100, 50, 0, 0, 24, 24, 24, c.flags, c.progress);
    EXPECT_EQ(Screen(105, 55), kWhite);
    EXPECT_EQ(Screen(c.x, c.y), c.expected) << c.flags << " " << c.progress << " at " << c.x;
  }
  // Nothing is put for a line that could not be cached.
  Render({kA}, std::string(300, 'y'));
  screen.Fill(0);
  renderer->PutLine(100, 50, 0, 0, 24, 24);
  renderer->PutLineGrowing(100, 50, 0, 0, 24, 24, 24, 16, 1000);
  EXPECT_EQ(Screen(105, 55), 0u);
  EXPECT_EQ(Screen(125, 51), 0u);
}

// --- glyph cache ---------------------------------------------------------------------------

class GlyphCacheTest : public ::testing::Test {
 protected:
  GlyphCacheTest() : screen(800, 600, 0), line(800, 72, 1, 0) {
    ResetTextSettings();
    std::fill_n(line.WritePixels32(), 800 * 72, 0x123456u);
    std::memset(line.mask, 255, 800 * 72);
  }
  int32_t Add(CGlyphCache& cache, const std::string& text, int32_t height, int32_t spacing = 0) {
    if (!cache.MakeRoom(height)) return -1;
    return cache.Insert(int32_t(text.size()), 24, text.c_str(), 255, 255, 255, spacing, -1, 100, height, &line,
                        nullptr);
  }
  int32_t Find(const CGlyphCache& cache, const std::string& text, int32_t spacing = 0, int32_t outline = -1) {
    return cache.Find(text.c_str(), int32_t(text.size()), 24, 255, 255, 255, spacing, outline);
  }
  CTempGameFolder folder;
  CTestScreen screen;
  CAllPicture blitters;
  CPicture line;
};

TEST_F(GlyphCacheTest, CapacityEvictsTheOldestEvenWithRowsFree) {
  CGlyphCache cache;
  EXPECT_EQ(cache.capacity, 37);
  for (int32_t i = 0; i < 37; ++i) ASSERT_GE(Add(cache, "line" + std::to_string(i), 8), 0);
  EXPECT_EQ(cache.count, 37);
  EXPECT_EQ(Find(cache, "line0"), 0);
  const int32_t index = Add(cache, "line37", 8);
  EXPECT_EQ(Find(cache, "line0"), -1);
  EXPECT_EQ(Find(cache, "line1"), 1);
  EXPECT_EQ(Find(cache, "line37"), index);
  EXPECT_EQ(cache.count, 37);
  // The strip of the evicted oldest line is reused.
  EXPECT_EQ(cache.Entry(index).stripRow, 0);
}

TEST_F(GlyphCacheTest, StripsWrapToTheTopWhenTheRowsRunOut) {
  CGlyphCache cache;
  for (int32_t i = 0; i < 25; ++i) ASSERT_GE(Add(cache, "row" + std::to_string(i), 24), 0);
  EXPECT_EQ(cache.writeRow, 600);
  EXPECT_EQ(cache.freeRows, 0);
  const int32_t index = Add(cache, "row25", 24);
  ASSERT_GE(index, 0);
  EXPECT_EQ(cache.Entry(index).stripRow, 0);
  EXPECT_EQ(Find(cache, "row0"), -1);
  EXPECT_EQ(cache.count, 25);
  const int32_t next = Add(cache, "row26", 24);
  EXPECT_EQ(cache.Entry(next).stripRow, 24);
  EXPECT_EQ(Find(cache, "row1"), -1);
  // The pixels went into the entry's strip.
  EXPECT_EQ(cache.cachePicture.Pixels32()[24 * 800 + 99], 0x123456u);
  EXPECT_EQ(cache.cachePicture.mask[24 * 800 + 99], 255);

  // Another spacing or outline is another entry; Clear forgets them all.
  EXPECT_EQ(Find(cache, "row26", 1), -1);
  EXPECT_EQ(Find(cache, "row26", 0, 0), -1);
  cache.Clear();
  EXPECT_EQ(Find(cache, "row26"), -1);
  EXPECT_EQ(cache.writeRow, 0);
  EXPECT_EQ(cache.freeRows, 600);
  // A strip taller than the picture never fits.
  EXPECT_FALSE(cache.MakeRoom(601));
}

TEST_F(GlyphCacheTest, SoftEdgesFadeInAndOutInsideTheirColumns) {
  CGlyphCache cache;
  const int32_t index = Add(cache, "soft", 24);
  std::fill_n(cache.cachePicture.WritePixels32(), 800 * 24, 0xFFFFFFu);
  std::memset(cache.cachePicture.mask, 255, 800 * 24);
  const int32_t strip = cache.Entry(index).stripRow;
  cache.PutSoftEdged(100, 300, 24, 90, 10, 0, strip, 250, 24);
  auto at = [&](int32_t x) { return ScreenPixels.pixels[15 * 800 + x] & 0xFF; };
  EXPECT_EQ(at(99), 0u);   // left of the window
  EXPECT_GT(at(100), 0u);  // 11 %
  EXPECT_LT(at(100), at(103));
  EXPECT_LT(at(120), 255u);
  EXPECT_EQ(at(124), 255u);
  EXPECT_EQ(at(275), 255u);
  EXPECT_LT(at(280), 255u);
  EXPECT_GT(at(280), at(299));
  EXPECT_GT(at(299), 0u);
  EXPECT_EQ(at(300), 0u);  // right of the window
  // A window narrower than two edges: the bands overlap but stay inside it.
  screen.Fill(0);
  cache.PutSoftEdged(100, 120, 24, 90, 10, 0, strip, 250, 24);
  EXPECT_EQ(at(99), 0u);
  EXPECT_GT(at(110), 0u);
  EXPECT_EQ(at(120), 0u);
  // Without ruby pictures the ruby put draws nothing.
  screen.Fill(0);
  cache.PutRubySoftEdged(100, 300, 24, 90, 10, 0, strip, 250, 24);
  EXPECT_EQ(at(200), 0u);
}

}  // namespace
}  // namespace tsumugi
