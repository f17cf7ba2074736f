// The heroine selection (mode 31) on a whole headless game: which heroines
// stand on the circle and where, the turn of the arrows, the result of "ok"
// and "next" with the script let go on, and leaving by a shortcut key, which
// writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "modes/gamesystem/CCommonSelectHeroin.h"
#include "ui/CCommonButton.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::CGameSystemRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// The background and the pictures are plain colours, so a single pixel shows which of them is on
// top, and a blend of two equals neither.
constexpr uint32_t kBackground = 0x404040, kRed = 0xFF0000, kBlue = 0x0000FF;
constexpr int32_t kRet = 1504, kNext = 1505;

class SelectHeroin : public ::testing::Test {
 protected:
  // The caller's keys are put in front of the common ones in the same setup file, so a test passes
  // only what it wants to add. The files must be in place before the game opens, hence the
  // callback.
  void Open(const std::string& keys) {
    select.Open("selectheroinIsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.Write("init/optionButton.xtx", testing::ButtonKeys("optionButton", 700, 20) + "optionButtonFilename btn\r\n");
      f.Write("init/SelectHeroin.xtx",
              keys + "heroinVarName1 h1\r\nheroinVarName2 h2\r\nheroinVarName3 h3\r\nheroinVarName4 h4\r\n"
                     "nextButtonVarName nx\r\nreturnVarName ret\r\nnextButtonFlag 1\r\n"
                     "okPrintX 600\r\nokPrintY 500\r\nokSizeX 80\r\nokSizeY 40\r\nokFilename btn\r\nokClickTime 0\r\n"
                     "nextPrintX 700\r\nnextPrintY 500\r\nnextSizeX 80\r\nnextSizeY 40\r\nnextFilename btn\r\n"
                     "nextClickTime 0\r\nupPrintX 20\r\nupPrintY 500\r\nupSizeX 40\r\nupSizeY 40\r\n"
                     "upFilename btn\r\nupClickTime 0\r\ndownPrintX 80\r\ndownPrintY 500\r\n");
      // Four tokens make one variant, one token per heroine, so the index is variant * 4 +
      // heroine. Heroine 1 in variant 1 is token 5, "b1"; heroine 2 in variant 0 is token 2, "c0".
      f.Write("zuq/heroin.xtx", "a0 b0 c0 d0 a1 b1 c1 d1");
      testing::WriteVarNames(f, {{1500, "h1"}, {1501, "h2"}, {1502, "h3"}, {1503, "h4"}, {kRet, "ret"},
                                 {kNext, "nx"}});
      WriteSolidPicture(f, "sys/bg_selectheroin", 800, 600, kBackground);
      WriteSolidPicture(f, "sys/btn", 320, 40, 0x00FF00);
      WriteSolidPicture(f, "ta/b1", 300, 300, kRed);
      WriteSolidPicture(f, "ta/c0", 300, 300, kBlue);
      WriteSolidPicture(f, "ta/a0", 300, 300, kRed);
    });
    screen = select.Mode<CCommonSelectHeroin>(31);
    ASSERT_NE(screen, nullptr);
  }
  // Heroine i has its value in variable 1500 + i. A 0 leaves the heroine out; otherwise the
  // variant is the value minus one, so 2 gives variant 1.
  void Heroines(int32_t a, int32_t b, int32_t c, int32_t d) {
    for (int32_t i = 0; i < 4; ++i) select.Game().SetVar(1500 + i, (int32_t[]){a, b, c, d}[i]);
  }

  CGameSystemRig select;
  CCommonSelectHeroin* screen = nullptr;
};

TEST_F(SelectHeroin, ShownHeroinesStandOnTheCircleFrontLast) {
  Open("");
  Heroines(0, 2, 1, 0);
  select.Enter(31);
  select.Frame(0, 0);
  ASSERT_EQ(screen->ShownCount(), 2);
  EXPECT_EQ(screen->Shown(0).heroine, 1);
  EXPECT_EQ(screen->Shown(0).variant, 1);
  EXPECT_EQ(screen->Shown(1).heroine, 2);
  EXPECT_EQ(screen->Shown(1).variant, 0);
  // The places are spread evenly from 105 degrees on: two heroines stand 360 / 2 = 180 apart, at
  // 105 and 285.
  EXPECT_EQ(screen->Shown(0).angle, 105);
  EXPECT_EQ(screen->Shown(1).angle, 285);
  // The order holds indexes into the shown list, not heroine numbers: 0 is the first one shown,
  // which is heroine 1. The last to be drawn covers the others.
  EXPECT_EQ(screen->DrawOrder().back(), 0) << "the heroine at 105 degrees is in front";
  EXPECT_EQ(screen->Shown(0).x, -64);
  EXPECT_EQ(screen->Shown(0).y, 2);
  EXPECT_EQ(screen->Shown(0).percent, 100);
  EXPECT_EQ(screen->Shown(1).x, 65);
  EXPECT_EQ(screen->Shown(1).y, 118);
  EXPECT_EQ(screen->Shown(1).percent, 21);
  EXPECT_EQ(select.Pixel(100, 100), kRed) << "heroine 1 in variant 1 (token 5), opaque in front";
  // The front picture starts at (-64, 2) and is 300 wide and high, so it ends before x = 236. The
  // one behind starts at (65, 118) and reaches to (365, 418), so this point shows it alone over
  // the background.
  const uint32_t behind = select.Pixel(300, 380);
  EXPECT_NE(behind, kBackground) << "heroine 2 shows through at 21 %";
  EXPECT_NE(behind, kBlue);
  EXPECT_EQ(select.Pixel(30, 510), 0x00FF00u) << "the arrows";
}

TEST_F(SelectHeroin, AnArrowTurnsTheCircleStepByStep) {
  Open("");
  Heroines(0, 2, 1, 0);
  select.Enter(31);
  // The click only sets the direction; the angles start to move on the following frame.
  select.Frame(30, 510, true);
  EXPECT_EQ(screen->Direction(), 1);
  EXPECT_EQ(screen->Shown(0).angle, 105);
  select.Frame();
  EXPECT_EQ(screen->Shown(0).angle, 123) << "18 degrees a frame: a step of 180 over 10 frames";
  // With the frame above these make ten, and 10 * 18 = 180 completes the step. The second heroine
  // goes from 285 to 465, which is 105 again after a full circle.
  for (int i = 0; i < 9; ++i) select.Frame();
  EXPECT_EQ(screen->Direction(), 0);
  // Selection counts within the shown list, while the save state keeps the heroine's own number,
  // so the same girl is 1 here and 2 there.
  EXPECT_EQ(screen->Selection(), 1);
  EXPECT_EQ(select.Game().StorySaveState().selectedHeroine, 2);
  EXPECT_EQ(screen->Shown(1).angle, 105) << "heroine 2 in front now";
  // The next entry starts on the front heroine.
  select.Enter(31);
  EXPECT_EQ(screen->Selection(), 1);
}

TEST_F(SelectHeroin, OkWritesTheHeroinePlusOneAndNextWritesOne) {
  Open("");
  Heroines(3, 0, 0, 0);
  // 77 is a value that neither button writes in this test, so finding 1 later proves that the
  // variable was written.
  select.Game().SetVar(kRet, 77);
  select.Enter(31);
  select.Frame(0, 0);
  EXPECT_EQ(screen->NextButton()->exists, 1);
  select.Frame(610, 510, true);
  EXPECT_EQ(select.Var(kRet), 1) << "heroine 0 gives 1";
  ASSERT_EQ(select.Game().runs.size(), 1u);
  // The script has already been let go on, so a second click during the same visit must not add
  // another run. Entering the mode again, as below, allows the next one.
  select.Frame(610, 510, true);
  EXPECT_EQ(select.Game().runs.size(), 1u) << "one pick lets the script go on once";
  // "next" is there while its variable is not 0.
  select.Game().SetVar(kRet, 77);
  select.Game().SetVar(kNext, 1);
  // Only heroine 3 is shown, for whom "ok" would write 4, so a result of 1 can come only from
  // "next".
  Heroines(0, 0, 0, 5);
  select.Enter(31);
  select.Frame(710, 510, true);
  EXPECT_EQ(select.Var(kRet), 1);
  EXPECT_EQ(select.Game().runs.size(), 2u);
}

TEST_F(SelectHeroin, AShortcutKeyLeavesWithoutAResult) {
  Open("");
  Heroines(0, 1, 0, 0);
  select.Game().SetVar(kRet, 77);
  select.Enter(31);
  // The pointer is kept away from the buttons, so the key alone causes the exit.
  select.Frame(0, 0, false, 0, 'C');
  EXPECT_TRUE(select.RunUntilMode(12));
  EXPECT_EQ(select.Var(kRet), 77);
  EXPECT_TRUE(select.Game().runs.empty());
}

// The メニュー button opens the system menu; back from it, the screen takes
// input again instead of opening the menu once more by the same click.
TEST_F(SelectHeroin, BackFromTheSystemMenuTheScreenIsItsOwnAgain) {
  Open("");
  Heroines(0, 1, 0, 0);
  select.Enter(31);
  select.Frame(0, 0);
  // The point lies just inside the option button, whose corner is at (700, 20).
  select.Frame(710, 30, true);
  ASSERT_TRUE(select.RunUntilMode(13));
  select.Enter(31);
  for (int i = 0; i < 10; ++i) select.Frame(0, 0);
  EXPECT_EQ(select.Mode(), 31);
}

TEST_F(SelectHeroin, TwelveHeroinesAtMostAndTheArrowsNeedEnoughOfThem) {
  // The limit of 20 is held to 12. The arrows need two shown heroines here, and the test shows
  // only one.
  Open("heroinPrintMax 20\r\nminTurnNumber 2\r\n");
  EXPECT_EQ(screen->HeroinPrintMax(), 12);
  Heroines(0, 1, 0, 0);
  select.Enter(31);
  select.Frame(30, 510, true);
  EXPECT_EQ(screen->Direction(), 0) << "one heroine: the arrows do not answer";
  // This is the point where the first test finds the arrow's green, so the plain background means
  // that the arrow was left out.
  EXPECT_EQ(select.Pixel(30, 510), kBackground) << "nor are they drawn";
  EXPECT_EQ(screen->Shown(0).angle, 105);
}

}  // namespace
}  // namespace tsumugi
