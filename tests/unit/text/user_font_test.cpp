// Bitmap user fonts: the unpackers of the three depths against fonts made by
// the writer, the header checks, and lines drawn with the user font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "graphics/ScreenPixels.h"
#include "lib/MftWriter.h"
#include "support/TempGameFolder.h"
#include "support/TestScreen.h"
#include "text/CTextRenderer.h"
#include "text/CUserFont.h"
#include "text/TextSettings.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using testing::CTestScreen;

// A glyph whose pixel (x, y) has coverage pattern(x, y, glyph) rounded to the depth.
std::vector<uint8_t> Pattern(int32_t size, int32_t glyph) {
  std::vector<uint8_t> g(size_t(size) * size_t(size));
  // The glyph term shifts the pattern by 5 from one glyph to the next, so a glyph read from the
  // wrong record does not match. Sums past 255 wrap: pixel (7, 0) of glyph 0 is 259, stored as 3.
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) g[size_t(y * size + x)] = uint8_t((x * 37 + y * 11 + glyph * 5) & 0xFF);
  return g;
}

// Rounds to the nearest of the evenly spaced levels a depth can hold: the step is 17 for 4 bits,
// 85 for 2 and 1 for 8. For v = 100, 4 bits give (100 + 8) / 17 = 6, so 102, and 2 bits give (100
// + 42) / 85 = 1, so 85.
uint8_t Quantised(uint8_t v, int32_t bits) {
  const int32_t step = 255 / ((1 << bits) - 1);
  return uint8_t((v + step / 2) / step * step);
}

TEST(UserFont, UnpacksEveryDepthAndSizeToTheWrittenCoverage) {
  // The cell is the size rounded up to a multiple of 8, and a record holds the whole cell: size 20
  // at 2 bits takes 24 * 24 * 2 / 8 = 144 bytes. Sizes 20 and 17 therefore have padding that must
  // not reach the unpacked glyph.
  struct {
    int32_t size, bits, cell, record;
  } const cases[] = {{24, 4, 24, 288}, {20, 2, 24, 144}, {24, 8, 24, 576}, {17, 4, 24, 288}, {8, 2, 8, 16}};
  for (const auto& c : cases) {
    tools::SMftFont font;
    font.glyphSize = c.size;
    font.bitsPerPixel = c.bits;
    for (int32_t k = 0; k < 4; ++k) font.glyphs.push_back(Pattern(c.size, k));
    CUserFont uf;
    ASSERT_TRUE(uf.Load(tools::BuildMft(font))) << c.size << "/" << c.bits;
    EXPECT_EQ(uf.glyphSize, c.size);
    EXPECT_EQ(uf.cellSize, c.cell);
    EXPECT_EQ(uf.RecordSize(), c.record);
    EXPECT_EQ(uf.RecordCount(), 4);
    for (int32_t k = 1; k < 4; ++k) {
      uf.Unpack(k);
      const uint8_t* glyph = uf.GetGlyph();
      const std::vector<uint8_t> want = Pattern(c.size, k);
      int32_t wrong = 0;
      // The unpacked glyph has rows of glyphSize, not cellSize: for size 20, pixel (0, 1) is at
      // index 20.
      for (size_t i = 0; i < want.size(); ++i) wrong += glyph[i] != Quantised(want[i], c.bits);
      EXPECT_EQ(wrong, 0) << c.size << "/" << c.bits << " glyph " << k;
    }
    // A number past the records, glyph 0 and another depth's unpacker are blank.
    for (int32_t k : {0, 4, 100000}) {
      // Glyph 3 was unpacked just before, so pixels left over in the buffer would show here.
      // Record 0 was written with a pattern that is not blank, and number 0 must come out empty
      // all the same.
      uf.Unpack(k);
      const uint8_t* glyph = uf.GetGlyph();
      EXPECT_EQ(std::count(glyph, glyph + c.size * c.size, 0), c.size * c.size) << k;
    }
  }
  // A 2-bit value 2 is coverage 170.
  tools::SMftFont two;
  two.glyphSize = 8;
  two.bitsPerPixel = 2;
  two.glyphs = {{}, std::vector<uint8_t>(64, 170)};
  CUserFont uf;
  ASSERT_TRUE(uf.Load(tools::BuildMft(two)));
  uf.Unpack2Bit(1);
  EXPECT_EQ(uf.GetGlyph()[9], 170);
}

TEST(UserFont, GlyphNumbersRunInRowsOf192) {
  // The number is row * 192 + trail - 0x3F. Leads 0x81 to 0x9F are rows 0 to 30 and 0xE0 continues
  // with row 31, so 0x88 0x9F is 7 * 192 + 96 = 1440. Pairs outside the table give 0, the blank
  // glyph.
  struct {
    uint8_t lead, trail;
    int32_t number;
  } const cases[] = {{0x81, 0x40, 1}, {0x88, 0x9F, 1440}, {0x9F, 0xFC, 30 * 192 + 189},
                     {0xE0, 0x40, 31 * 192 + 1}, {0xEF, 0x40, 46 * 192 + 1}, {0xF0, 0x40, 0},
                     {0x81, 0x3E, 0}, {0x80, 0x41, 0}, {0x41, 0x41, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CUserFont::GlyphNumber(c.lead, c.trail), c.number) << std::hex << int(c.lead) << int(c.trail);
    // The writer has to number glyphs as the reader does, or a font it builds would show other
    // characters.
    EXPECT_EQ(tools::MftGlyphNumber(c.lead, c.trail), c.number);
  }
}

TEST(UserFont, RefusesShortFilesAndBadHeaders) {
  tools::SMftFont font;
  font.glyphSize = 24;
  font.bitsPerPixel = 4;
  std::vector<uint8_t> good = tools::BuildMft(font);
  CUserFont uf;
  EXPECT_TRUE(uf.Load(good));
  struct {
    size_t at;
    char value;
  } const bad[] = {{41, '1'}, {43, 'x'}, {57, '3'}, {57, '0'}, {42, '0'}};
  // Sizes 124 and 73, a letter for a digit, 3 and 0 bits.
  for (size_t i = 0; i < std::size(bad); ++i) {
    std::vector<uint8_t> bytes = good;
    bytes[bad[i].at] = uint8_t(bad[i].value);
    // Offset 42 only marks this case: the '0' from its table row is overwritten, as all three size
    // digits are set.
    if (bad[i].at == 42) {
      bytes[41] = '0', bytes[42] = '7', bytes[43] = '3';  // 73: past the largest size
    }
    EXPECT_FALSE(uf.Load(bytes)) << i;
    // On the first pass this also shows that a refused load drops the font loaded before it.
    EXPECT_EQ(uf.glyphSize, 0);
  }
  // These 63 bytes still hold the size and depth digits changed above, so it is the length alone
  // that is refused.
  EXPECT_FALSE(uf.Load(std::vector<uint8_t>(good.begin(), good.begin() + 63)));
}

class UserFontRender : public ::testing::Test {
 protected:
  // The text settings are shared by all tests of the process, so they are reset on both sides of
  // each test.
  UserFontRender() : screen(800, 600, 0) { ResetTextSettings(); }
  ~UserFontRender() override {
    if (renderer) {
      renderer->Release();
      delete renderer;
    }
    ResetTextSettings();
  }
  // "zuq/<name>.mft": size 24, 8 bits; the glyph of あ (289) fills the rows
  // 0..9 of columns 0..9 with coverage 200.
  void WriteFont(const std::string& name) {
    tools::SMftFont font;
    font.glyphSize = 24;
    font.bitsPerPixel = 8;
    // 0x82A0 is in row 1, so its number is 192 + 0xA0 - 0x3F = 289, and 290 records are the fewest
    // that reach it.
    font.glyphs.resize(290);
    std::vector<uint8_t>& g = font.glyphs[289];
    g.assign(24 * 24, 0);
    for (int32_t y = 0; y < 10; ++y)
      for (int32_t x = 0; x < 10; ++x) g[size_t(y * 24 + x)] = 200;
    folder.Write("zuq/" + name + ".mft", tools::BuildMft(font));
  }
  // Each cell goes in as two bytes, high byte first (0x82A0 as 0x82, 0xA0), with a zero byte after
  // the last.
  int32_t Render(const std::vector<uint16_t>& cells, const std::string& key, int32_t outline) {
    cells_.assign(cells.size() * 2 + 1, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
      cells_[2 * i] = uint8_t(cells[i] >> 8);
      cells_[2 * i + 1] = uint8_t(cells[i] & 0xFF);
    }
    return renderer->RenderCells(cells_.data(), key.c_str(), 255, 0, 0, 0, outline, nullptr, 0,
                                 int32_t(cells.size()), nullptr, nullptr);
  }
  uint8_t Mask(int32_t x, int32_t y) const { return renderer->LinePicture.mask[y * 800 + x]; }
  uint32_t Pixel(int32_t x, int32_t y) const { return renderer->LinePicture.Pixels32()[y * 800 + x]; }

  CTempGameFolder folder;
  CTestScreen screen;
  CTextRenderer* renderer = nullptr;
  std::vector<uint8_t> cells_;
};

TEST_F(UserFontRender, DrawsAtItsSizeWithAnOutlineAndLeavesIconsEmpty) {
  WriteFont("uf");
  renderer = CTextRenderer::Create(nullptr);
  EXPECT_EQ(renderer->LoadUserFont("uf"), 1);
  EXPECT_EQ(renderer->userFontSize, 24);
  renderer->SetFontSize(24);
  // The result holds the line height in the high 16 bits and the width in the low 16: two cells of
  // 24 are 48.
  EXPECT_EQ(Render({0x82A0, 0x8001}, "user", 0x0000FF), 24 << 16 | 48);
  EXPECT_EQ(Mask(0, 0), 200);
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);  // red, the given colour
  EXPECT_EQ(Mask(9, 9), 200);
  EXPECT_EQ(Mask(10, 10), 200);       // the outline copy, one pixel right and down
  EXPECT_EQ(Pixel(10, 10), 0x0000FFu);
  EXPECT_EQ(Mask(11, 11), 0);
  for (int32_t x = 24; x < 48; ++x) EXPECT_EQ(Mask(x, 2), 0) << x;  // the icon cell
  // Cells past the screen are clipped to the line picture.
  EXPECT_EQ(Render(std::vector<uint16_t>(256, 0x82A0), "wide user", -1), 24 << 16 | 800);
  // 33 cells end at column 792, so this is the first column of a 34th cell that is cut after 8
  // pixels.
  EXPECT_EQ(Mask(792, 5), 200);
  // At another size the host font draws.
  renderer->SetFontSize(20);
  Render({0x82A0}, "user20", -1);
  EXPECT_EQ(Mask(0, 0), 64);
}

TEST_F(UserFontRender, AMissingOrBrokenFileShowsABoxAndLeavesNoUserFont) {
  WriteFont("uf");
  folder.Write("zuq/short.mft", std::string(40, '0'));
  renderer = CTextRenderer::Create(nullptr);
  for (const char* name : {"missing", "short"}) {
    folder.host.messageBoxes.Clear();
    renderer->LoadUserFont("uf");
    // The call returns 1 for a failed load too; the message box and the zero size are what tell it
    // apart.
    EXPECT_EQ(renderer->LoadUserFont(name), 1);
    ASSERT_EQ(folder.host.messageBoxes.Shown().size(), 1u) << name;
    EXPECT_EQ(folder.host.messageBoxes.Shown()[0].text, name);
    EXPECT_EQ(folder.host.messageBoxes.Shown()[0].caption, FixedText(EFixedText::kUserFontLoadError));
    EXPECT_EQ(folder.host.messageBoxes.Shown()[0].icon, EMessageBoxIcon::kWarning);
    EXPECT_EQ(renderer->userFontSize, 0);
    // The second font replaced the first: the host font draws at 24.
    renderer->SetFontSize(24);
    Render({0x82A0}, std::string("after ") + name, -1);
    EXPECT_EQ(Mask(0, 0), 64) << name;
  }
}

}  // namespace
}  // namespace tsumugi
