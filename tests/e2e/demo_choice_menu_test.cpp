// At the story's choice the button bar above the window, clear of the
// choice's window as of the message window, answers as on a message page: the menu button (and its key M) opens the system menu, the
// quick-save key Q writes the quick slot, and the choice comes back after. The
// menu's "hide window" hides the choice, and on a page the page and its date.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/DemoPlay.h"
#include "modes/story/CCommonSelectMessage.h"
#include "ui/CCommonButton.h"
#include "ui/CSceneOptionButton.h"

namespace tsumugi {
namespace {

using namespace testing;

// A new game from the title, its name answered and its pages clicked on up to
// the choice; true when the frame's input went to the name entry.
bool PlayToTheChoice(CDemoPlay& play, CGameCallBack& g, int* titleFrames, int* waiting) {
  if (play.AnswerNameEntry()) return true;
  const int32_t mode = g.CurrentModeNumber();
  if (mode == kTitle && ++*titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
  if (mode == kMessage && play.PageWaiting() && ++*waiting % 4 == 0) play.Click(400, 300);
  return false;
}

TEST(DemoChoiceMenu, TheMenuButtonAndQuickSaveWorkAtTheChoice) {
  CDemoPlay play;
  int titleFrames = 0, choiceFrames = 0, menuFrames = 0, waiting = 0;
  bool menuOpened = false, backAtChoice = false, quickSaved = false;
  SRect menuButton{}, choiceWindow{};
  play.Run(
      [&](CGameCallBack& g, int) {
        if (PlayToTheChoice(play, g, &titleFrames, &waiting)) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kChoice) {
          ++choiceFrames;
          if (!menuOpened && choiceFrames == 30) {
            const CCommonButton* b = g.GetGameButton(CGameCallBack::kOptionButton)->button.get();
            const SSelectMessageSettings::SWindow& w = g.GetSelectMessageMode()->settings.window;
            menuButton = {b->printX, b->printY, b->printX + b->sizeX, b->printY + b->sizeY};
            choiceWindow = {w.printX, w.printY, w.printX + w.sizeX, w.printY + w.sizeY};
            play.Click(740, 407);  // "optionButton": メニュー
          }
          if (menuOpened && choiceFrames == 10) {
            backAtChoice = true;
            play.Key('Q');
          }
          if (menuOpened && choiceFrames == 60) {
            quickSaved = std::filesystem::exists(std::filesystem::path(play.folder.Path()) / "sav" / "data0.sav");
            play.Stop();
          }
        }
        if (mode == kMenu) {
          menuOpened = true;
          choiceFrames = 0;
          if (++menuFrames == 40) play.Click(650, 254);  // "SystemMenu": 閉じる
        }
      },
      3000);
  EXPECT_TRUE(menuOpened) << "the menu button at the choice opened nothing";
  EXPECT_GT(menuButton.right, menuButton.left);
  EXPECT_LE(menuButton.bottom, choiceWindow.top) << "the menu button on the choice's window";
  EXPECT_TRUE(backAtChoice);
  EXPECT_TRUE(quickSaved) << "Q at the choice wrote no quick slot";
}

// The menu's "hide window" at the choice hides the choice's window, as a right
// click there does, and a click brings it back with the choice unanswered.
TEST(DemoChoiceMenu, TheMenusHideWindowHidesTheChoice) {
  constexpr SRect kChoiceWindow{30, 420, 770, 590};  // "SelectMessage": the window under the rows
  CDemoPlay play;
  int titleFrames = 0, choiceFrames = 0, menuFrames = 0, waiting = 0;
  bool menuOpened = false;
  SCapturedFrame before, hidden, shownAgain;
  int32_t hiddenFlag = -1, answered = -1;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (PlayToTheChoice(play, g, &titleFrames, &waiting)) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kChoice) {
          ++choiceFrames;
          if (!menuOpened && choiceFrames == 28) before = play.Shown();
          if (!menuOpened && choiceFrames == 30) play.Key('M');
          if (menuOpened && choiceFrames == 10) {
            hidden = play.Shown();
            hiddenFlag = g.GetSelectMessageMode()->windowHidden;
            play.Click(400, 300);
          }
          if (menuOpened && choiceFrames == 20) {
            shownAgain = play.Shown();
            answered = g.GetSelectMessageMode()->decided;
            play.Stop();
          }
        }
        if (mode == kMenu) {
          menuOpened = true;
          choiceFrames = 0;
          if (++menuFrames == 40) play.Click(650, 134);  // "SystemMenu": ウィンドウを消す
        }
      },
      3000);
  ASSERT_TRUE(menuOpened);
  ASSERT_GT(hidden.width, 0);
  ASSERT_GT(shownAgain.width, 0);
  EXPECT_EQ(hiddenFlag, 1);
  auto differing = [&](const SCapturedFrame& a, const SCapturedFrame& b) {
    int n = 0;
    for (int32_t y = kChoiceWindow.top; y < kChoiceWindow.bottom; y += 2)
      for (int32_t x = kChoiceWindow.left; x < kChoiceWindow.right; x += 2) n += a.At(x, y) != b.At(x, y);
    return n;
  };
  EXPECT_GT(differing(before, hidden), 20000) << "the choice's window still shows";
  EXPECT_LT(differing(before, shownAgain), 500) << "a click shows the choice again";
  EXPECT_EQ(answered, 0) << "the click that shows the window answers nothing";
}

// On a page the menu's "hide window" leaves the picture bare: with the window
// and its text the game date above it goes, and a click brings them back.
TEST(DemoChoiceMenu, TheMenusHideWindowTakesThePagesDateWithIt) {
  constexpr SRect kMessageDate{500, 400, 668, 416};  // "PrintMessage": the game date
  auto light = [](uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200; };
  CDemoPlay play;
  int titleFrames = 0, menuFrames = 0, waiting = 0, afterMenu = 0;
  bool menuOpened = false;
  int dateBefore = -1, dateHidden = -1, dateAgain = -1;
  int32_t hiddenFlag = -1;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry()) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        if (mode == kMenu) {
          menuOpened = true;
          if (++menuFrames == 40) play.Click(650, 134);  // "SystemMenu": ウィンドウを消す
          return;
        }
        if (mode != kMessage) return;
        if (!menuOpened) {
          if (play.PageWaiting() && ++waiting == 4) {
            dateBefore = CountPixels(play.Shown(), kMessageDate, light);
            play.Key('M');
          }
          return;
        }
        if (++afterMenu == 10) {
          hiddenFlag = play.Message()->windowHidden;
          dateHidden = CountPixels(play.Shown(), kMessageDate, light);
          play.Click(400, 300);
        }
        if (afterMenu == 20) {
          dateAgain = CountPixels(play.Shown(), kMessageDate, light);
          play.Stop();
        }
      },
      2000);
  ASSERT_TRUE(menuOpened);
  EXPECT_EQ(hiddenFlag, 1);
  EXPECT_GT(dateBefore, 100) << "2025/04/01 火曜日";
  EXPECT_EQ(dateHidden, 0) << "the date stays on the bare picture";
  EXPECT_EQ(dateAgain, dateBefore);
}

}  // namespace
}  // namespace tsumugi
