// The status screen (mode 38) on a whole headless game: sets placed by their
// control variables, the overlay over another mode, the check buttons and the
// pagers writing back, the layout variable and its radio buttons, the entry
// effect, an unknown graph variable and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "modes/gamesystem/CCommonPrintStatus.h"
#include "modes/gamesystem/CStatusGraph.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CUpDownPager.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::ButtonKeys;
using testing::CGameSystemRig;
using testing::CTempGameFolder;

constexpr int32_t kHp = 1500, kMp = 1501, kC1 = 1502, kC2 = 1503, kC3 = 1504, kLayout = 1505;
constexpr uint32_t kBackground = 0x102030, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr uint32_t kNothing = 0x000000;

// Three sets of one bar each (set 1 also a second bar over an unknown
// variable), 50 x 10 at values of 50 out of 100, in slots 100 pixels apart
// down the screen; three layouts, the third 300 pixels to the right.
std::string Keys(const std::string& extra) {
  std::string k = extra +
                  "filenameBG st_bg\r\nsetNumber 3\r\nsetPlaceSetNumber 3\r\nuseRadio 1\r\n"
                  "setPlaceSelectvarName layout\r\n"
                  "set1GraphNumber 2\r\nset1_1VarName hp\r\nset1_2VarName nosuch\r\nset1_2PrintY 20\r\n"
                  "set1_1SizeX 100\r\nset1_1SizeY 10\r\nset1_1ColorG 0\r\nset1_1ColorB 0\r\n"
                  "set2_1VarName hp\r\nset2_1SizeX 100\r\nset2_1SizeY 10\r\nset2_1ColorR 0\r\nset2_1ColorB 0\r\n"
                  "set3_1VarName mp\r\nset3_1SizeX 100\r\nset3_1SizeY 10\r\nset3_1ColorR 0\r\nset3_1ColorG 0\r\n"
                  "controlVarName1 c1\r\ncontrolVarName2 c2\r\ncontrolVarName3 c3\r\n" +
                  ButtonKeys("back", 700, 540);
  for (int32_t i = 1; i <= 3; ++i) {
    const std::string n = std::to_string(i);
    k += "setPlaceX" + n + " 0\r\nsetPlaceY" + n + " " + std::to_string(100 * (i - 1)) + "\r\n";
    k += "setPlaceSetX3_" + n + " 300\r\nsetPlaceSetY3_" + n + " " + std::to_string(100 * (i - 1)) + "\r\n";
    k += ButtonKeys("onOff" + n + "Button1", 0, 0) + ButtonKeys("up" + n, 0, 0);
    k += ButtonKeys("radio" + n + "Button1", 600 + 30 * (i - 1), 500);
  }
  return k;
}

class StatusScreen : public ::testing::Test {
 protected:
  void Open(const std::string& extra = "") {
    rig.Open("printstatusIsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.Write("init/PrintStatus.xtx", Keys(extra));
      testing::WriteVarNames(f, {{kHp, "hp"}, {kMp, "mp"}, {kC1, "c1"}, {kC2, "c2"}, {kC3, "c3"}, {kLayout, "layout"}});
      testing::WriteSolidSystemPicture(f, "st_bg", 800, 600, kBackground);
    });
    status = rig.Mode<CCommonPrintStatus>(38);
    ASSERT_NE(status, nullptr);
    rig.Game().SetVar(kHp, 50);
    rig.Game().SetVar(kMp, 50);
  }
  // The colour of the bar of the set standing at (x, y).
  uint32_t At(int32_t x, int32_t y) { return rig.Pixel(x + 5, y + 5); }

  CGameSystemRig rig;
  CCommonPrintStatus* status = nullptr;
};

TEST_F(StatusScreen, SetsStandInTheSlotsOfTheirControlVariables) {
  Open();
  rig.Game().SetVar(kC2, -3);  // slot 3, off for the overlay
  rig.Game().SetVar(kC3, 2);
  rig.Enter(38);
  rig.Frame();
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(0, 100), kBlue);
  EXPECT_EQ(At(0, 200), kGreen);
  EXPECT_EQ(rig.Pixel(60, 5), kBackground) << "50 of 100 fills half of 100 pixels";
  EXPECT_EQ(rig.Pixel(49, 5), kRed);
  // The graph over an unknown variable reads 0: no bar, where 32767 would fill it.
  EXPECT_EQ(At(0, 20), kBackground);
  EXPECT_EQ(status->Slots().Check(1)->state, 0);
  EXPECT_EQ(status->Slots().Check(2)->state, 1);
  EXPECT_EQ(status->Slots().Pager(1)->page, 2);
}

TEST_F(StatusScreen, OverlayShowsOnlyTheSetsSwitchedOn) {
  Open("freePrintFlag 1\r\nselectmovieIsFreePrint 1\r\n");
  rig.Game().SetVar(kC2, -3);
  rig.Game().SetVar(kC3, 2);
  rig.Enter(26);  // a mode that draws nothing
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, kNothing);
  rig.Frame();
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(0, 100), kBlue);
  EXPECT_EQ(At(0, 200), kNothing);
  EXPECT_EQ(rig.Pixel(400, 300), kNothing) << "no background in the overlay";
  // Values are read every frame.
  rig.Game().SetVar(kMp, 100);
  rig.Frame();
  EXPECT_EQ(rig.Pixel(95, 105), kBlue);
}

// Over the story the overlay stands with the message window: hidden by the
// player, the page shows the picture alone, and the overlay comes back with
// the window.
TEST_F(StatusScreen, TheOverlayOverTheStoryHidesWithTheMessageWindow) {
  Open("freePrintFlag 1\r\nprintmessageIsFreePrint 1\r\n");
  rig.Enter(10);
  rig.Frame();
  EXPECT_EQ(At(0, 0), kRed);
  rig.Game().ShowMessageWindow(0);
  rig.Frame();
  EXPECT_NE(At(0, 0), kRed) << "hidden with the window";
  rig.Frame();
  EXPECT_NE(At(0, 0), kRed) << "and on the frames after";
  rig.Game().ShowMessageWindow(1);
  rig.Frame();
  EXPECT_EQ(At(0, 0), kRed) << "back with it";
}

TEST_F(StatusScreen, CheckButtonsAndPagersWriteTheOrderBack) {
  Open();
  rig.Game().SetVar(kC2, -3);
  rig.Game().SetVar(kC3, 2);
  rig.Enter(38);
  rig.Frame();
  // The check button of set 1 (slot 1) switches it off for the overlay.
  rig.Click(110, 10);
  EXPECT_EQ(rig.Var(kC1), -1);
  EXPECT_EQ(rig.Var(kC2), -3);
  EXPECT_EQ(rig.Var(kC3), 2);
  EXPECT_EQ(status->Slots().Check(0)->state, 0);
  // Down on set 3 (slot 2) while set 2 holds slot 3: they exchange, each keeping its sign.
  rig.Click(160, 160);
  EXPECT_EQ(rig.Var(kC3), 3);
  EXPECT_EQ(rig.Var(kC2), -2);
  EXPECT_EQ(At(0, 200), kBlue);
  EXPECT_EQ(At(0, 100), kGreen);
  // Down on the last slot: hidden, nothing happens.
  rig.Click(160, 260);
  EXPECT_EQ(rig.Var(kC3), 3);
  EXPECT_EQ(rig.Var(kC2), -2);
  // Up on set 3 brings it back to slot 2.
  rig.Click(160, 210);
  EXPECT_EQ(rig.Var(kC3), 2);
  EXPECT_EQ(rig.Var(kC2), -3);
}

TEST_F(StatusScreen, LayoutsFromTheVariableAndTheRadioButtons) {
  Open();
  rig.Game().SetVar(kLayout, 2);
  rig.Enter(38);
  rig.Frame();
  EXPECT_EQ(At(300, 0), kRed);
  EXPECT_EQ(At(0, 0), kBackground);
  // Layouts past the table and below 0 are held to it.
  rig.Game().SetVar(kLayout, 9);
  EXPECT_EQ(status->GetPlaceSet(), 2);
  rig.Game().SetVar(kLayout, -4);
  EXPECT_EQ(status->GetPlaceSet(), 0);
  // The second radio member: layout index 1, its positions the defaults (the home places).
  rig.Click(635, 505);
  EXPECT_EQ(rig.Var(kLayout), 1);
  EXPECT_EQ(At(0, 0), kRed);
  // An order past the set count is held to the last slot.
  rig.Game().SetVar(kC1, 40);
  status->ReadOrder();
  EXPECT_EQ(status->Slots().Position(0), 2);
}

TEST_F(StatusScreen, EntryEffectGrowsTheBarsAndHoldsTheInput) {
  Open("effectTime 10\r\n");
  rig.Game().SetVar(kHp, 100);
  rig.Enter(38);
  for (int32_t frame = 0; frame < 12; ++frame) {
    rig.Frame(110, 10, frame == 3);
    // The bar is drawn at 10 x frame percent of 100 pixels, full from the eleventh frame.
    const int32_t length = frame < 10 ? frame * 10 : 100;
    if (length > 0) {
      EXPECT_EQ(rig.Pixel(length - 1, 5), kRed) << frame;
    }
    if (length < 100) {
      EXPECT_EQ(rig.Pixel(length, 5), kBackground) << frame;
    }
  }
  EXPECT_EQ(rig.Var(kC1), 0) << "the check button waited for the effect";
}

TEST_F(StatusScreen, BackLeavesToTheReturnModeOrHandsTheStoryBack) {
  Open();
  rig.Game().SetModeReturnMode(38, 26);
  rig.Enter(38);
  rig.Frame();
  rig.Click(710, 550);
  EXPECT_EQ(rig.Mode(), 26);
  // Opened by the story's command: the script runs again and the screen stays
  // until the script's next request.
  status->SetUserCommandMark(1);
  rig.Enter(38);
  rig.Frame();
  const int32_t resumed = rig.Game().ScriptResumed();
  rig.Click(710, 550);
  EXPECT_EQ(rig.Mode(), 38);
  EXPECT_EQ(rig.Game().ScriptResumed(), resumed + 1);
}

}  // namespace
}  // namespace tsumugi
