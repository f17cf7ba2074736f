// The demo's name entry, which the story opens before its first page: its OK
// button stands whole on the dialog, the dialog showing round its rounded
// corners, the title behind does not show through the dialog, and the cancel
// button the demo does not name draws nothing, as a player sees it on the
// headless host through the real entry point.
#include <gtest/gtest.h>

#include "e2e/DemoPlay.h"

namespace tsumugi {
namespace {

using namespace testing;

// "nameInput": the dialog of 400 x 160 at (200, 200), the OK button of 100 x 30
// at (350, 316) on it.
constexpr SRect kOk{350, 316, 450, 346};
// Beside the question at the dialog's top, where the title's subtitle lies
// behind: the card's own colour only.
constexpr SRect kBesideQuestion[2] = {{206, 212, 266, 238}, {534, 212, 594, 238}};
constexpr uint32_t kCard = 0x1E285A;  // Rgb(30, 40, 90)

TEST(DemoNameEntry, TheOkButtonShowsTheDialogRoundItsCorners) {
  CDemoPlay play;
  int titleFrames = 0, entryFrames = 0;
  uint32_t titleCorner = 0;  // the last frame of the title, under the cancel button's place
  bool checked = false;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        const SCapturedFrame& f = play.Shown();
        auto at = [&](int32_t x, int32_t y) { return f.At(f.fit.left + x, f.fit.top + y) & 0xFFFFFF; };
        if (mode == kTitle) {
          titleCorner = at(8, 8);
          if (++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        }
        if (mode != kNameEntry || ++entryFrames != 40) return;
        ExpectCornersShowTheGround(play.Shown(), kOk);
        for (const SRect& r : kBesideQuestion) {
          EXPECT_EQ(CountColour(f, r, kCard), (r.right - r.left) * (r.bottom - r.top)) << r.left;
        }
        // Without a picture of its own the cancel button (at the origin, 16 x 16,
        // by default) would show what another screen left in its shared picture.
        EXPECT_EQ(at(8, 8), titleCorner) << std::hex << at(8, 8) << " on the title " << titleCorner;
        checked = true;
        play.Stop();
      },
      600);
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace tsumugi
