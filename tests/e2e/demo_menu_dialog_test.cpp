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
          const SCapturedFrame& f = play.Shown();
          auto at = [&](int32_t x, int32_t y) { return f.At(f.fit.left + x, f.fit.top + y) & 0xFFFFFF; };
          for (const SRect& b : {kYes, kNo}) {
            // The buttons are round bars: each corner shows the panel as it is
            // a few pixels beside the button on the same row.
            for (int32_t y : {b.top, b.bottom - 1}) {
              EXPECT_EQ(at(b.left, y), at(b.left - 8, y)) << b.left << "," << y;
              EXPECT_EQ(at(b.right - 1, y), at(b.right + 7, y)) << b.right - 1 << "," << y;
            }
          }
          checked = true;
          play.Stop();
        }
      },
      2000);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace tsumugi
