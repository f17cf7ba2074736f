// The demo's system menu and the メニュー button that opens it, as a player
// meets them on the headless host through the real entry point: the button
// stands with the message window only (not over the wipes into a scene), the
// menu takes a click as soon as its items stand in place, its base covers the
// party's plates under it, and the yes/no dialog before the title stands
// beside the menu, dims it and shows its panel round its two buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/DemoPlay.h"

namespace tsumugi {
namespace {

using namespace testing;

// "SystemMenu": items of 180 x 26 from (560, 32), 30 pixels apart; item 8
// closes the menu, item 9 returns to the title. The dialog's panel at
// (190, 160), its buttons of 100 x 30 at (50, 95) and (190, 95) on it.
constexpr int32_t kMenuCloseX = 650, kMenuCloseY = 32 + 7 * 30 + 13;
constexpr int32_t kMenuTitleX = 650, kMenuTitleY = 285;
constexpr SRect kMenuSave{560, 32, 740, 58};
constexpr SRect kYes{190 + 50, 160 + 95, 190 + 150, 160 + 125};
constexpr SRect kNo{190 + 190, 160 + 95, 190 + 290, 160 + 125};
// The menu's base (ta_menulistbase, 205 x 300 at (548, 20)) in its own
// colours, inside and on its rim, round the column of its nine items.
constexpr SRect kMenuBase{548, 20, 753, 320}, kMenuItems{560, 32, 740, 32 + 8 * 30 + 26};
constexpr uint32_t kBaseInside = 0x141E3C, kBaseRim = 0x203060;
// The party's plates over the story (pt_plate's rim); the third stands under the menu.
constexpr uint32_t kPlateRim = 0x36366C;
// "optionButton": the メニュー button above the message window.
constexpr SRect kOptionButton{704, 394, 776, 422};
constexpr uint32_t kOptionButtonColour = 0x465A96;  // Rgb(70, 90, 150)

// The sum of the three channels over a rectangle of the frame.
int64_t Brightness(const SCapturedFrame& f, const SRect& r) {
  int64_t sum = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const uint32_t c = f.At(x, y);
      sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
    }
  return sum;
}

// A player's way to the system menu: the title's first button, the name, and
// M on the third frame of the first page that waits.
struct SToTheMenu {
  int titleFrames = 0, waiting = 0;
  bool asked = false;
  // One frame on the way; true when the frame is the menu's.
  bool Step(CDemoPlay& play, CGameCallBack& g) {
    if (play.AnswerNameEntry() || play.AnswerChart()) return false;
    const int32_t mode = g.CurrentModeNumber();
    if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
    if (mode == kMessage && play.PageWaiting() && !asked && ++waiting == 3) {
      play.Key('M');
      asked = true;
    }
    return mode == kMenu;
  }
};

TEST(DemoMenuDialog, TheYesNoDialogStandsBesideTheMenuAndDimsIt) {
  CDemoPlay play;
  SToTheMenu way;
  int menuFrames = 0;
  bool checked = false;
  int64_t itemBefore = 0, itemDimmed = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (!way.Step(play, g)) return;
        ++menuFrames;
        if (menuFrames == 28) itemBefore = Brightness(play.Shown(), kMenuSave);
        if (menuFrames == 30) play.Click(kMenuTitleX, kMenuTitleY);
        if (menuFrames == 45) {
          for (const SRect& b : {kYes, kNo}) ExpectCornersShowTheGround(play.Shown(), b);
          itemDimmed = Brightness(play.Shown(), kMenuSave);
          checked = true;
          play.Stop();
        }
      },
      2000);
  EXPECT_TRUE(checked);
  EXPECT_LT(itemDimmed * 10, itemBefore * 8) << "the menu's first item under the dialog's veil";
}

// The pixels of the menu base's place, round its items' column, that the test accepts.
int BasePixels(const SCapturedFrame& f, const std::function<bool(uint32_t)>& accept) {
  int n = 0;
  for (int32_t y = kMenuBase.top; y < kMenuBase.bottom; ++y)
    for (int32_t x = kMenuBase.left; x < kMenuBase.right; ++x) {
      if (x >= kMenuItems.left && x < kMenuItems.right && y >= kMenuItems.top && y < kMenuItems.bottom) continue;
      n += accept(f.At(x, y) & 0xFFFFFF) ? 1 : 0;
    }
  return n;
}

// The menu opened over the party's stretch, where the third plate stands
// under its base: nothing of the plate shows through the base.
TEST(DemoMenuDialog, TheMenuBaseCoversThePartysPlateUnderIt) {
  CDemoPlay play;
  int titleFrames = 0, menuFrames = 0;
  bool asked = false;
  SCapturedFrame before, menu;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry() || play.AnswerChart() || play.LeaveStatusScreens()) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        if (mode == kChoice && play.FramesInMode() == 8) play.Click(300, 450);  // the first answer
        if (mode == kMenu && ++menuFrames == 28) {
          menu = play.Shown();
          play.Stop();
        }
        if (mode != kMessage || asked) return;
        const std::string& page = play.UpdateWaitingPage();
        if (page.empty()) return;
        if (play.Waited() == 0) play.Point(400, 300);
        if (page.find("様子は") != std::string::npos) {
          // The plates stand over the story: the menu is opened over them.
          if (play.Waited() == 3) before = play.Shown();
          if (play.Waited() == 4) {
            play.Key('M');
            asked = true;
          }
          return;
        }
        if (play.Waited() == 2) play.Click(400, 300);
      },
      4000);
  ASSERT_GT(before.width, 0);
  ASSERT_GT(menu.width, 0);
  EXPECT_GT(BasePixels(before, [](uint32_t c) { return c == kPlateRim; }), 40)
      << "the third plate's rim where the base will stand";
  EXPECT_EQ(BasePixels(menu, [](uint32_t c) { return c != kBaseInside && c != kBaseRim; }), 0)
      << "what lies under the menu's base shows through it";
}

// Clicks on "閉じる" at 0.5 s, 1.0 s and 1.4 s after the menu opened (frames
// of 50 ms): each closes the menu once the item's click time has passed.
TEST(DemoMenuDialog, TheMenuTakesAClickOnItsItemsOnceTheyStand) {
  for (const int clickAt : {10, 20, 28}) {
    CDemoPlay play;
    SToTheMenu way;
    int menuFrames = 0, closedAfter = -1;
    play.Run(
        [&](CGameCallBack& g, int) {
          if (way.Step(play, g)) {
            if (++menuFrames == 1) play.Point(kMenuCloseX, kMenuCloseY);
            if (menuFrames == clickAt) play.Click(kMenuCloseX, kMenuCloseY);
            if (menuFrames == 60) play.Stop();
          } else if (menuFrames > 0 && closedAfter < 0) {
            closedAfter = menuFrames;
            play.Stop();
          }
        },
        2000);
    EXPECT_GT(closedAfter, clickAt) << "click at frame " << clickAt;
    EXPECT_LE(closedAfter, clickAt + 8) << "click at frame " << clickAt;
  }
}

// From the title to the evening: the wipes into the morning and, after the
// route chart, into the evening show no メニュー button; the pages show it.
TEST(DemoMenuDialog, TheMenuButtonStandsWithTheMessageWindowOnly) {
  CDemoPlay play;
  int titleFrames = 0, waited = 0, wipeFrames = 0, buttonOverWipes = 0, pageFrames = 0, buttonOnPages = 0;
  bool wasWiping = false;
  std::string lastPage;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry() || play.AnswerChart()) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        if (mode == kChoice) {
          if (++waited % 12 == 8) play.Click(300, 450);  // the first answer
          return;
        }
        if (mode != kMessage) {
          wasWiping = false;
          return;
        }
        const int button = CountColour(play.Shown(), kOptionButton, kOptionButtonColour);
        // The frame shown is the one before: a wipe's from its second frame on
        // (the first shows the screen it leaves, the chart with its own button).
        const bool wiping = play.Wiping();
        if (wiping && wasWiping) {
          ++wipeFrames;
          buttonOverWipes += button;
        }
        wasWiping = wiping;
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        if (page.empty()) return;
        ++pageFrames;
        buttonOnPages += button > 0;
        if (page.find("夕方") != std::string::npos) play.Stop();
        waited = page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (waited == 0) play.Point(400, 300);
        if (waited == 2) play.Click(400, 300);
      },
      3000);
  EXPECT_GT(wipeFrames, 20) << "the wipes into the morning and into the evening";
  EXPECT_EQ(buttonOverWipes, 0);
  EXPECT_GT(buttonOnPages, pageFrames / 2);
}

}  // namespace
}  // namespace tsumugi
