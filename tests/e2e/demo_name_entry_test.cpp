// The demo's name entry, which the story opens before its first page: its OK
// button stands whole on the dialog, the dialog showing round its rounded
// corners, as a player sees it on the headless host through the real entry
// point.
#include <gtest/gtest.h>

#include "e2e/DemoPlay.h"

namespace tsumugi {
namespace {

using namespace testing;

// "nameInput": the dialog of 400 x 160 at (200, 200), the OK button of 100 x 30
// at (350, 316) on it.
constexpr SRect kOk{350, 316, 450, 346};

TEST(DemoNameEntry, TheOkButtonShowsTheDialogRoundItsCorners) {
  CDemoPlay play;
  int titleFrames = 0, entryFrames = 0;
  bool checked = false;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        if (mode != kNameEntry || ++entryFrames != 40) return;
        ExpectCornersShowTheGround(play.Shown(), kOk);
        checked = true;
        play.Stop();
      },
      600);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace tsumugi
