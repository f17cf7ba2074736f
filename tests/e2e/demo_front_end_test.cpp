// The demo game's front end on the headless host: it starts in the empty
// start-up mode, shows its logo, reaches the title, and a click on the title's
// first button starts the story, which asks the player's name first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "core/CGameCallBack.h"
#include "support/TempGameFolder.h"
#include "ui/CMouseState.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

TEST(DemoFrontEnd, StartsThroughLogoAndTitleIntoTheStory) {
  testing::CTempGameFolder f;
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / "demo", f.Path() + "/game", fs::copy_options::recursive);
  const std::string game = f.Path() + "/game";
  std::vector<int32_t> modes;
  int titleFrames = 0;
  testing::CFrameProbe probe(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes.empty() || modes.back() != mode) modes.push_back(mode);
        if (mode != 4) return;
        // The title's buttons slide in over 20 frames; then the first one is clicked.
        if (++titleFrames == 25) {
          CMouseState* mouse = g.GetMouseState();
          mouse->x = 400;
          mouse->y = 320;
          mouse->leftClicked = 1;
        }
      },
      200);
  ASSERT_EQ(RunGame(game.c_str()), 0);
  ASSERT_GE(modes.size(), 4u);
  EXPECT_EQ(modes[0], 1);
  EXPECT_EQ(modes[1], 2);
  EXPECT_EQ(modes[2], 4);
  EXPECT_EQ(modes[3], 29) << "the name entry before the story's first page";
  EXPECT_GE(titleFrames, 25);
}

}  // namespace
}  // namespace tsumugi

#include <span>
#include <utility>

#include "e2e/DemoPlay.h"

namespace tsumugi {
namespace {

using namespace testing;

// "title": five buttons of 200 x 40 from (300, 300), 55 pixels apart: start,
// load, configuration, extras, quit. "omake": the back button at (300, 500)
// (the extras screens' own run is tests/e2e/demo_extras_test.cpp).
constexpr int32_t kButtonLeft = 300, kButtonTop = 300, kButtonStep = 55, kButtonW = 200, kButtonH = 40;
constexpr int32_t kExtrasButtonY = kButtonTop + 3 * kButtonStep + kButtonH / 2;
constexpr int32_t kExtrasBackY = 520;

// The label's ink on a button: its white pixels, how far they reach from the
// leftmost to the rightmost, and the middle between those two.
struct SInk {
  int pixels = 0;
  int span = 0;
  int middle = -1;
};
SInk LabelInk(const SCapturedFrame& frame, int32_t top) {
  SInk ink;
  int left = kButtonW, right = -1;
  for (int32_t y = top; y < top + kButtonH; ++y)
    for (int32_t x = 0; x < kButtonW; ++x) {
      const uint32_t c = frame.At(kButtonLeft + x, y);
      if ((c >> 16 & 0xFF) < 240 || (c >> 8 & 0xFF) < 240 || (c & 0xFF) < 240) continue;
      ++ink.pixels;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  ink.span = right - left;
  ink.middle = (left + right) / 2;
  return ink;
}

// The title's buttons carry their words, and its fourth button opens the
// extras menu, whose back button returns.
TEST(DemoFrontEnd, TitleButtonsCarryWordsAndTheExtrasMenuOpens) {
  CDemoPlay play;
  std::vector<int32_t> modes;
  SInk title[5];
  int titleFrames = 0, extrasFrames = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes.empty() || modes.back() != mode) modes.push_back(mode);
        if (mode == kTitle && ++titleFrames == 25) {
          for (int i = 0; i < 5; ++i) title[i] = LabelInk(play.Shown(), kButtonTop + i * kButtonStep);
          play.Click(kStartButtonX, kExtrasButtonY);
        }
        if (mode == kExtras) {
          ++extrasFrames;
          if (extrasFrames == 20) play.Click(kStartButtonX, kExtrasBackY);
        }
        if (mode == kTitle && extrasFrames > 0) play.Stop();
      },
      300);
  for (int i = 0; i < 5; ++i) {
    // A word of two to five characters of about 24 pixels, in the bar's middle.
    EXPECT_GE(title[i].pixels, 250) << "button " << i + 1;
    EXPECT_GE(title[i].span, 40) << "button " << i + 1;
    EXPECT_NEAR(title[i].middle, kButtonW / 2, 8) << "button " << i + 1;
  }
  const std::vector<int32_t> expected = {1, 2, kTitle, kExtras, kTitle};
  EXPECT_EQ(modes, expected);
}

// A button of a menu and where it stands.
struct SMenuButton {
  const char* name;
  int32_t x, y, w;
};
// "title" and "miniGame": the title's five buttons and golf.
const SMenuButton kTitleButtons[] = {{"はじめから", 300, 300, 200}, {"つづきから", 300, 355, 200}, {"設定", 300, 410, 200},
                                     {"おまけ", 300, 465, 200},     {"終了", 300, 520, 200},       {"ゴルフ", 560, 530, 220}};
// "omake" and "miniGame": the extras menu's eleven buttons and the mini-games' nine.
const SMenuButton kExtrasButtons[] = {
    {"CGギャラリー", 300, 180, 200}, {"シーン回想", 300, 235, 200},       {"音楽鑑賞", 300, 290, 200},
    {"タイトルへ", 300, 500, 200},   {"ムービー", 60, 180, 200},          {"ボイス", 60, 235, 200},
    {"ヒント", 60, 290, 200},        {"図鑑", 60, 345, 200},              {"実績", 60, 400, 200},
    {"結果", 60, 455, 200},          {"用語集", 60, 510, 200},            {"ピラミッド", 560, 90, 220},
    {"モンテカルロ", 560, 138, 220}, {"入れ替えパズル", 560, 186, 220},   {"スライドパズル", 560, 234, 220},
    {"十字反転", 560, 282, 220},     {"ジグソー", 560, 330, 220},         {"ぬりえ", 560, 378, 220},
    {"二角取り", 560, 426, 220},     {"串刺し", 560, 474, 220}};
constexpr int32_t kMenuButtonH = 40;
// Where the pointer stands on a button: over its right end, where the game's
// pointer (24 x 24 from its hot point) covers none of the label; and the
// label's band: the straight part of the bar between its round ends.
int32_t PointerX(const SMenuButton& b) { return b.x + b.w - 14; }
int32_t PointerY(const SMenuButton& b) { return b.y + 4; }
SRect LabelBand(const SMenuButton& b) {
  return {b.x + kMenuButtonH / 2, b.y + 4, b.x + b.w - kMenuButtonH / 2, b.y + kMenuButtonH - 4};
}

// Every button of the title and of the extras menu, pointed at, and the two
// the player clicks here (into the extras menu and back), in their clicked
// look: each label reads clearly on its bar.
TEST(DemoFrontEnd, TheMenusLabelsReadClearlyPointedAtAndClicked) {
  CDemoPlay play;
  std::vector<std::pair<std::string, double>> contrasts;
  int titleFrames = 0, extrasFrames = 0;
  // Points at each button in turn, four frames apart, then measures it; then
  // clicks the last one given and measures its clicked look.
  auto tour = [&](std::span<const SMenuButton> buttons, const SMenuButton& clicked, int f) {
    const int step = f / 4, phase = f % 4;
    if (step < static_cast<int>(buttons.size())) {
      const SMenuButton& b = buttons[static_cast<size_t>(step)];
      if (phase == 0) play.Point(PointerX(b), PointerY(b));
      if (phase == 3) contrasts.emplace_back(std::string(b.name) + " pointed at", CaptionContrast(play.Shown(), LabelBand(b)));
      return;
    }
    if (step == static_cast<int>(buttons.size()) && phase == 0) play.Click(PointerX(clicked), PointerY(clicked));
    if (step == static_cast<int>(buttons.size()) && phase == 3)
      contrasts.emplace_back(std::string(clicked.name) + " clicked", CaptionContrast(play.Shown(), LabelBand(clicked)));
  };
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kTitle && extrasFrames == 0 && ++titleFrames >= 25) tour(kTitleButtons, kTitleButtons[3], titleFrames - 25);
        if (mode == kExtras && ++extrasFrames >= 20) tour(kExtrasButtons, kExtrasButtons[3], extrasFrames - 20);
        if (mode == kTitle && extrasFrames > 0) play.Stop();
      },
      600);
  ASSERT_EQ(contrasts.size(), std::size(kTitleButtons) + std::size(kExtrasButtons) + 2);
  for (const auto& [what, contrast] : contrasts) EXPECT_GE(contrast, tools::demo::kReadableContrast) << what;
}

}  // namespace
}  // namespace tsumugi
