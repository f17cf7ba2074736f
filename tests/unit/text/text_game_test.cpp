// The game's text parts: the settings taken from the setup list "game", the
// renderer and the message printer made at creation (lifecycle probe steps 36
// and 37), the user fonts right after them, the glyph cache emptied by a new
// game, and the printer and renderer freed at teardown (probe step 17).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/FixedTexts.h"
#include "core/CGame.h"
#include "lib/MftWriter.h"
#include "support/HeadlessGame.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"

namespace tsumugi {
namespace {

using testing::CHeadlessGame;
using testing::CTempGameFolder;

struct SSeen {
  int32_t phase, step;
  bool renderer, printer;
};

TEST(TextGame, CreationMakesTheRendererPrinterAndUserFontsAndTeardownFreesThem) {
  std::vector<SSeen> seen;
  CGameCallBack::SetLifecycleProbe([&](CGameCallBack& g, int32_t phase, int32_t step) {
    seen.push_back({phase, step, g.GetTextRenderer() != nullptr, g.GetMessagePrinter() != nullptr});
  });
  {
    CHeadlessGame<> game;
    const std::string keys =
        "fukuroMoji\r\n3\r\nfontWeight\r\n1200\r\nrubiFlag\r\n1\r\nrubiPercent\r\n50\r\n"
        "gothicFontName\r\nMy?Face\r\nreplaceFontNameChara\r\n?\r\nfontItalic\r\n1\r\n"
        "fukuroCustom\r\n1\r\nfukuro1_3\r\n1\r\n"
        "userFontNumber\r\n3\r\nuserFont1FileName\r\nnone\r\nuserFont3FileName\r\nuf\r\n";
    game.Open(keys, "sys\r\nstart\r\n", [](CTempGameFolder& f) {
      tools::SMftFont font;
      font.glyphSize = 22;
      font.bitsPerPixel = 4;
      f.Write("zuq/uf.mft", tools::BuildMft(font));
    });
    CTextRenderer* renderer = game.game_->GetTextRenderer();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(game.game_->GetMessagePrinter(), nullptr);
    EXPECT_EQ(TextSettings.fontWeight, 700);
    EXPECT_EQ(TextSettings.fontItalic, 1);
    EXPECT_EQ(TextSettings.rubiPercent, 50);
    EXPECT_STREQ(TextSettings.gothicFace, "My Face");
    EXPECT_STREQ(renderer->fallbackFace, "My Face");
    // The custom grid replaces type 3's pattern: row 1, column 3 only.
    uint8_t expected[3][3] = {};
    expected[2][0] = 1;
    EXPECT_EQ(std::memcmp(expected, TextSettings.OutlinePattern, 9), 0);
    ASSERT_NE(renderer->RubyPicture, nullptr);
    // The missing first font showed its box; the third replaced it.
    std::vector<std::string> fontBoxes;
    for (const auto& box : game.folder.host.messageBoxes.Shown())
      if (box.caption == FixedText(EFixedText::kUserFontLoadError)) fontBoxes.push_back(box.text);
    EXPECT_EQ(fontBoxes, std::vector<std::string>{"none"});
    EXPECT_EQ(renderer->userFontSize, 22);

    // A new game forgets the cached lines.
    renderer->SetFontSize(24);
    uint8_t cells[3] = {0x82, 0xA0, 0};
    ASSERT_NE(renderer->RenderCells(cells, "cached", -1, -1, -1, 0, -1, nullptr, 0, 1, nullptr, nullptr), 0);
    EXPECT_EQ(renderer->glyphCache->count, 1);
    game.game_->StartGame(0, 0, -1, 0);
    EXPECT_EQ(renderer->glyphCache->count, 0);
  }
  CGameCallBack::SetLifecycleProbe({});
  auto at = [&](int32_t phase, int32_t step) -> const SSeen* {
    for (const SSeen& s : seen)
      if (s.phase == phase && s.step == step) return &s;
    return nullptr;
  };
  ASSERT_NE(at(0, 35), nullptr);
  EXPECT_FALSE(at(0, 35)->renderer);
  EXPECT_TRUE(at(0, 36)->renderer);
  EXPECT_FALSE(at(0, 36)->printer);
  EXPECT_TRUE(at(0, 37)->printer);
  ASSERT_NE(at(1, 16), nullptr);
  EXPECT_TRUE(at(1, 16)->renderer);
  EXPECT_FALSE(at(1, 17)->renderer);
  EXPECT_FALSE(at(1, 17)->printer);
  ResetTextSettings();
}

}  // namespace
}  // namespace tsumugi
