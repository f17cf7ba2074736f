// At the story's choice the button bar above the window answers as on a
// message page: the menu button (and its key M) opens the system menu, the
// quick-save key Q writes the quick slot, and the choice comes back after.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/DemoPlay.h"

namespace tsumugi {
namespace {

using namespace testing;

TEST(DemoChoiceMenu, TheMenuButtonAndQuickSaveWorkAtTheChoice) {
  CDemoPlay play;
  int titleFrames = 0, choiceFrames = 0, menuFrames = 0, waiting = 0;
  bool menuOpened = false, backAtChoice = false, quickSaved = false;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry()) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        if (mode == kMessage && play.PageWaiting() && ++waiting % 4 == 0) play.Click(400, 300);
        if (mode == kChoice) {
          ++choiceFrames;
          if (!menuOpened && choiceFrames == 30) play.Click(740, 407);  // "optionButton": メニュー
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
  EXPECT_TRUE(backAtChoice);
  EXPECT_TRUE(quickSaved) << "Q at the choice wrote no quick slot";
}

}  // namespace
}  // namespace tsumugi
