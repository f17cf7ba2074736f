// The demo's system menu asks before it returns to the title: its yes/no
// dialog stands whole over the menu, the panel showing round its two buttons,
// as a player sees it on the headless host through the real entry point.
#include <gtest/gtest.h>

#include "e2e/DemoPlay.h"

namespace tsumugi {
namespace {

using namespace testing;

// "SystemMenu": item 9 returns to the title; the dialog at (236, 160), its
// buttons of 100 x 30 at (50, 95) and (190, 95) inside it.
constexpr int32_t kMenuTitleX = 650, kMenuTitleY = 285;
constexpr int32_t kDialogX = 236, kDialogY = 160;
constexpr SRect kYes{kDialogX + 50, kDialogY + 95, kDialogX + 150, kDialogY + 125};
constexpr SRect kNo{kDialogX + 190, kDialogY + 95, kDialogX + 290, kDialogY + 125};

TEST(DemoMenuDialog, TheYesNoDialogShowsItsPanelRoundItsButtons) {
  CDemoPlay play;
  int titleFrames = 0, menuFrames = 0, waiting = 0;
  bool asked = false, checked = false;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry() || play.AnswerChart()) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        if (mode == kMessage && play.PageWaiting() && !asked && ++waiting == 3) {
          play.Key('M');
          asked = true;
        }
        if (mode != kMenu) return;
        ++menuFrames;
        if (menuFrames == 30) play.Click(kMenuTitleX, kMenuTitleY);
        if (menuFrames == 45) {
          for (const SRect& b : {kYes, kNo}) ExpectCornersShowTheGround(play.Shown(), b);
          checked = true;
          play.Stop();
        }
      },
      2000);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace tsumugi
