// The FreeType backend on the installed Japanese fonts: a kana and a kanji come
// out with ink at about the em size asked for, and a line through the text
// renderer gets coverage. Glyph shapes belong to the font, so only their
// presence and rough extent are checked. Skipped without the IPA fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/Cp932.h"
#include "host/freetype/FreeTypeFonts.h"
#include "support/TempGameFolder.h"
#include "support/TestScreen.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"

namespace tsumugi {
namespace {

bool HaveIpaGothic() {
  return std::filesystem::exists("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf") ||
         std::filesystem::exists("/usr/share/fonts/truetype/fonts-japanese-gothic.ttf");
}

int32_t Ink(const SGlyph& g) { return int32_t(std::count(g.coverage.begin(), g.coverage.end(), uint8_t{255})); }

TEST(FreeTypeFonts, CodePagesMapThroughTheirTables) {
  struct {
    uint32_t code, point;
  } const cases[] = {{0x5C, 0x5C}, {0x7E, 0x7E}, {0x82A0, 0x3042}, {0x815C, 0x2015},
                     {0x8740, 0x2460}, {0xB1, 0xFF71}, {0x80, 0}, {0x8100, 0}};
  for (const auto& c : cases) EXPECT_EQ(Cp932CodePoint(c.code), c.point) << std::hex << c.code;
  EXPECT_EQ(Cp1252CodePoint(0x80), 0x20ACu);
  EXPECT_EQ(Cp1252CodePoint('A'), uint32_t('A'));
  EXPECT_EQ(Cp1252CodePoint(0x81), 0u);
}

TEST(FreeTypeFonts, RendersKanaAndKanjiWithTheStandardFaces) {
  if (!HaveIpaGothic()) GTEST_SKIP() << "IPAGothic is not installed";
  CFreeTypeFonts fonts;
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "IPAGothic"}) {
    std::unique_ptr<IFontFace> f = fonts.Open(*Utf8ToCp932(face), 48, 700, false);
    ASSERT_NE(f, nullptr) << face;
    for (uint32_t code : {0x82A0u, 0x8ABFu}) {  // あ 漢
      SGlyph g;
      ASSERT_TRUE(f->Render(code, &g)) << face << " " << std::hex << code;
      EXPECT_GT(Ink(g), 100) << face;
      EXPECT_GE(g.advance, 46);
      EXPECT_LE(g.advance, 50);
      EXPECT_LE(g.top + g.height, 52);  // inside the cell, about
      EXPECT_GE(g.top, -2);
      EXPECT_TRUE(std::all_of(g.coverage.begin(), g.coverage.end(), [](uint8_t v) { return v == 0 || v == 255; }));
    }
  }
  // A private-use code has no glyph.
  SGlyph g;
  EXPECT_FALSE(fonts.Open(*Utf8ToCp932("ＭＳ ゴシック"), 48, 400, false)->Render(0xF040, &g));
  // Latin text for single-byte games.
  std::unique_ptr<IFontFace> latin = fonts.OpenCharset("Consolas", 32, 400, true, EFontCharset::kAnsi);
  ASSERT_NE(latin, nullptr);
  ASSERT_TRUE(latin->Render('A', &g));
  EXPECT_GT(Ink(g), 20);
}

TEST(FreeTypeFonts, BoldWidensTheStrokes) {
  if (!HaveIpaGothic()) GTEST_SKIP() << "IPAGothic is not installed";
  CFreeTypeFonts fonts;
  SGlyph regular, bold;
  ASSERT_TRUE(fonts.Open("IPAGothic", 48, 400, false)->Render(0x8ABF, &regular));
  ASSERT_TRUE(fonts.Open("IPAGothic", 48, 700, false)->Render(0x8ABF, &bold));
  EXPECT_GT(Ink(bold), Ink(regular));
}

TEST(FreeTypeFonts, ALineThroughTheRendererHasCoverage) {
  if (!HaveIpaGothic()) GTEST_SKIP() << "IPAGothic is not installed";
  testing::CTempGameFolder folder;
  testing::CTestScreen screen(800, 600, 0);
  CFreeTypeFonts fonts;
  SHost seam = folder.host.Seam();
  seam.fonts = &fonts;
  SetHost(seam);
  ResetTextSettings();
  CTextRenderer* renderer = CTextRenderer::Create(nullptr);
  renderer->SetFontSize(24);
  uint8_t cells[5] = {0x82, 0xA0, 0x8A, 0xBF, 0};
  EXPECT_EQ(renderer->RenderCells(cells, "kana kanji", -1, -1, -1, 0, 0, nullptr, 0, 2, nullptr, nullptr),
            24 << 16 | 48);
  for (int32_t cell = 0; cell < 2; ++cell) {
    int32_t covered = 0;
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = cell * 24; x < cell * 24 + 24; ++x) covered += renderer->LinePicture.mask[y * 800 + x] != 0;
    EXPECT_GT(covered, 40) << cell;
  }
  renderer->Release();
  delete renderer;
  ResetTextSettings();
}

}  // namespace
}  // namespace tsumugi
