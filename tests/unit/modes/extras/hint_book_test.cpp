// The hint screens (modes 36 and 39), the picture book (mode 24) and the
// achievements screen (mode 42) on a whole headless game: which hint groups
// show, the paged hint grid with its placeholder, the picture book's seen
// flags, its "zukanon" function and its open entry, and the achievement
// averages.
#include <gtest/gtest.h>

#include <string>

#include "data/CCommonSystemFile.h"
#include "modes/extras/CCommonPrintAchievement.h"
#include "modes/extras/CCommonPrintHint.h"
#include "modes/extras/CCommonSelectHint.h"
#include "modes/extras/CCommonSelectZukan.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// Each picture has a colour of its own, so one pixel read at a point tells which picture was drawn
// there.
constexpr uint32_t kBackground = 0x203040, kHint = 0xC08040, kPlaceholder = 0x40C080, kSeat = 0x8040C0;

// The extras screens are optional modes: the game's list switches them on.
const char* kGameList =
    "selecthintIsDefault 1\r\nprinthintIsDefault 1\r\nselectzukanIsDefault 1\r\nprintachievementIsDefault 1\r\n";

// Back buttons at the bottom right, answering a right click or a click at once.
const char* kBackKeys = "backPrintX 700\r\nbackPrintY 540\r\nbackSizeX 40\r\nbackSizeY 40\r\nbackClickTime 0\r\n";

// Sets up both hint screens on one game. Hints 1 and 5 and group 1 hang on gate1, hint 2 and group
// 2 on gate2, so a test that sets gate1 alone sees shown and locked entries side by side.
class HintScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Open(kGameList, [](CTempGameFolder& f) {
      // Group 3 gets a place but no flag key, which separates a missing flag from a flag that is
      // 0.
      f.Write("init/SelectHint.xtx",
              std::string(kBackKeys) +
                  "fileNameBG hint_bg\r\ngroupNumber 3\r\ngroup1PrintX 100\r\ngroup1PrintY 300\r\ngroup1SizeX 80\r\n"
                  "group1SizeY 40\r\ngroup1ClickTime 0\r\ngroup1PrintMode 0\r\ngroup1Filename hint_bt\r\n"
                  "group2PrintX 200\r\ngroup2PrintY 300\r\ngroup3PrintX 300\r\ngroup3PrintY 300\r\n"
                  "group1Flag gate1\r\ngroup2Flag gate2\r\n");
      // Hints 3 and 4 have neither picture nor flag. Hint 2 has both, plus a 50 x 50 size smaller
      // than its 200 x 200 picture, so that the cut can be seen.
      f.Write("init/PrintHint.xtx",
              std::string(kBackKeys) +
                  "fileNameBG hint_bg\r\nhint1Number 5\r\nhint1filename1 hint_a\r\nhint1filename2 hint_a\r\n"
                  "hint1filename5 hint_a\r\nhint1flag1 gate1\r\nhint1flag2 gate2\r\nhint1flag5 gate1\r\n"
                  "hint1_2SizeX 50\r\nhint1_2SizeY 50\r\nnopicFilename hint_none\r\n"
                  "upPrintX 600\r\nupPrintY 540\r\nupSizeX 40\r\nupSizeY 40\r\nupClickTime 0\r\nupPrintMode 0\r\n"
                  "downPrintX 650\r\ndownPrintY 540\r\n");
      testing::WriteVarNames(f, {{1500, "gate1"}, {1501, "gate2"}});
      WriteSolidPicture(f, "sys/hint_bg", 800, 600, kBackground);
      WriteSolidPicture(f, "sys/hint_bt", 320, 40, 0x808080);
      WriteSolidPicture(f, "sys/hint_a", 200, 200, kHint);
      WriteSolidPicture(f, "sys/hint_none", 200, 200, kPlaceholder);
    });
    select = rig.Mode<CCommonSelectHint>(36);
    page = rig.Mode<CCommonPrintHint>(39);
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // unchecked.
    ASSERT_NE(select, nullptr);
    ASSERT_NE(page, nullptr);
  }
  // Frames with a click at (x, y) until the mode changes (at most five).
  void ClickUntilLeft(int32_t x, int32_t y) {
    const int32_t from = rig.Mode();
    rig.Frame(x, y, true);
    // The bound ends the loop when the mode never changes; the caller's check of the mode then
    // fails instead of the test hanging.
    for (int i = 0; i < 4 && rig.Mode() == from; ++i) rig.Frame(x, y);
  }

  CGalleryRig rig;
  CCommonSelectHint* select = nullptr;
  CCommonPrintHint* page = nullptr;
};

TEST_F(HintScreens, GroupButtonsShowByTheirFlagAndAPickOpensThatGroupsPage) {
  rig.Game().SetVar(1500, 1);
  rig.Game().SetModeReturnMode(36, 15);
  rig.Enter(36);
  // The pointer rests away from the buttons, so no hover image can change the pixels read below.
  rig.Frame(5, 5);
  ASSERT_EQ(select->Groups()->Count(), 3);
  EXPECT_EQ(select->Groups()->Button(0)->exists, 1);
  EXPECT_EQ(select->Groups()->Button(1)->exists, 0) << "its flag is 0";
  EXPECT_EQ(select->Groups()->Button(2)->exists, 0) << "no group3Flag: never shown";
  EXPECT_EQ(rig.Pixel(140, 320), 0x808080u);
  EXPECT_EQ(rig.Pixel(240, 320), kBackground);
  rig.Frame(240, 320, true);  // a hidden button takes no click
  EXPECT_EQ(rig.Mode(), 36);
  ClickUntilLeft(140, 320);
  EXPECT_EQ(rig.Mode(), 39);
  // Groups count from 0 here, while the keys count from 1: group1 is index 0.
  EXPECT_EQ(rig.Game().HintGroup(), 0);
  EXPECT_EQ(page->Group(), 0);
}

TEST_F(HintScreens, FiveHintsOnATwoByOneGridMakeThreePagesWithPlaceholdersForLockedHints) {
  // Only gate1 is set, which unlocks hints 1 and 5 and leaves hint 2 locked.
  rig.Game().SetVar(1500, 1);
  rig.Enter(39);
  rig.Frame(5, 5);
  // Two cells a page split five hints into 2 + 2 + 1.
  EXPECT_EQ(page->PageCount(), 3);
  EXPECT_EQ(rig.Pixel(150, 150), kHint) << "hint 1 at the first cell";
  // Hint 2 is locked: the placeholder at its own place, cut to its size.
  EXPECT_EQ(rig.Pixel(420, 120), kPlaceholder);
  // An uncut 200 x 200 placeholder at hint 2's place would cover this point as well.
  EXPECT_EQ(rig.Pixel(460, 160), kBackground);
  // Two clicks on the down button go from page 0 to page 2, the last one, as pages count from 0.
  rig.Frame(660, 550, true);
  rig.Frame(660, 550, true);
  EXPECT_EQ(page->Page(), 2);
  rig.Frame(5, 5);
  EXPECT_EQ(rig.Pixel(150, 150), kHint) << "hint 5 on the third page";
  EXPECT_EQ(rig.Pixel(450, 150), kBackground) << "the third page has one cell";
  // The up button leads back to the middle page, which holds hints 3 and 4.
  rig.Frame(610, 550, true);
  EXPECT_EQ(page->Page(), 1);
  rig.Frame(5, 5);
  EXPECT_EQ(rig.Pixel(150, 150), kPlaceholder) << "hint 3 has no flag: always the placeholder";
  EXPECT_EQ(rig.Pixel(450, 150), kPlaceholder) << "and hint 4";
  // The placeholder is read once for the page: both cells show one picture.
  EXPECT_EQ(page->Cell(0), page->Cell(1));
  rig.Frame(5, 5, false, true);
  EXPECT_EQ(rig.Mode(), 36) << "the page returns to the selection";
}

// Sets up the picture book with two flag variables, seen1 and seen2, and a third, picked, that
// receives the number of the open entry. The tests choose the entry count through the keys given
// to Open.
class PictureBook : public ::testing::Test {
 protected:
  void Open(const std::string& keys) {
    rig.Open(kGameList, [&](CTempGameFolder& f) {
      f.Write("init/selectzukan.xtx",
              keys + kBackKeys +
                  "filenameSeat zukan_seat\r\nzukanPrintX 100\r\nzukanPrintY 100\r\nzukanSizeX 40\r\n"
                  "zukanSizeY 40\r\nzukanNextX 50\r\nzukanNextY 50\r\nzukanNumberX 10\r\nzukanNumberY 5\r\n"
                  "appearVarName seen1\r\nappearVarName2 seen2\r\nreturnVarName picked\r\n");
      f.Write("spt/function.xtx", "zukanon 0\r\n");
      testing::WriteVarNames(f, {{1500, "seen1"}, {1501, "seen2"}, {1502, "picked"}});
      WriteSolidPicture(f, "sys/zukan_seat", 400, 200, kSeat);
    });
    book = rig.Mode<CCommonSelectZukan>(24);
    ASSERT_NE(book, nullptr);
  }
  // Marks entry n as a script would, through the user function. n counts from 1, unlike the
  // indices of Seen, Selected, X and Y.
  void ZukanOn(int32_t n) {
    const int32_t number = 0;  // "zukanon" is the first function of the list
    rig.Game().UserFunction(number, 1, &n);
  }
  // X and Y give the centre of entry i, counted from 0: cells are 40 wide, 50 apart and ten to a
  // row. Entry 30 is thus at (120, 270).
  int32_t X(int32_t i) const { return 100 + (i % 10) * 50 + 20; }
  int32_t Y(int32_t i) const { return 100 + (i / 10) * 50 + 20; }

  CGalleryRig rig;
  CCommonSelectZukan* book = nullptr;
};

TEST_F(PictureBook, FortyFiveEntriesTakeTwoFlagVariablesAndZukanonSetsTheirBits) {
  Open("zukanNumber 45\r\n");
  // A variable holds 30 entries, so 45 need two: 30 in the first and 15 in the second.
  EXPECT_EQ(book->FlagVarCount(), 2);
  EXPECT_EQ(book->FlagVar(1), 1501);
  ZukanOn(31);
  ZukanOn(2);
  // Numbers 0 and 61 lie outside the 60 bits of the two variables and must change neither, which
  // the exact values below confirm.
  ZukanOn(0);
  ZukanOn(61);
  EXPECT_EQ(rig.Game().GetVar(1501), 1) << "entry 31 is bit 0 of the second variable";
  // Entry 2 is bit 1, which has the value 2.
  EXPECT_EQ(rig.Game().GetVar(1500), 2);
  rig.Enter(24);
  EXPECT_TRUE(book->Seen(1));
  EXPECT_TRUE(book->Seen(30));
  EXPECT_FALSE(book->Seen(0));
  // Seen entries are drawn from the seat, unseen ones leave the background.
  rig.Frame(5, 5);
  EXPECT_EQ(rig.Pixel(X(1), Y(1)), kSeat);
  EXPECT_NE(rig.Pixel(X(0), Y(0)), kSeat);
  ZukanOn(1);
  rig.Frame(5, 5);
  EXPECT_NE(rig.Pixel(X(0), Y(0)), kSeat) << "an entry marked during the visit shows from the next entry on";
}

TEST_F(PictureBook, AClickOpensASeenEntryAndAnyClickClosesIt) {
  Open("zukanNumber 20\r\n");
  ZukanOn(3);
  rig.Enter(24);
  EXPECT_EQ(rig.Game().GetVar(1502), 0);
  // This is x = 245: the third cell ends at 239 and the fourth begins at 250.
  rig.Frame(X(2) + 25, Y(2));  // the gap between two cells
  EXPECT_EQ(book->Hover(), -1);
  rig.Frame(X(1), Y(1));  // an unseen entry
  EXPECT_EQ(book->Hover(), -1);
  rig.Frame(X(2), Y(2), true);
  EXPECT_EQ(book->Selected(), 2);
  // The variable gets the number counted from 1, so index 2 is stored as 3 and 0 is left to mean
  // that nothing is open.
  EXPECT_EQ(rig.Game().GetVar(1502), 3);
  rig.Frame(X(2), Y(2));
  EXPECT_EQ(book->Selected(), 2);
  rig.Frame(10, 10, false, true);
  EXPECT_EQ(book->Selected(), -1);
  EXPECT_EQ(rig.Game().GetVar(1502), 0);
  EXPECT_EQ(rig.Mode(), 24) << "the closing click does not reach the back button";
  rig.Frame(10, 10, false, true);
  EXPECT_EQ(rig.Mode(), 15);
}

TEST(Achievements, ValuesAverageTheSystemFilesAchievementValues) {
  CCommonSystemFile file("sysfile2");
  file.SetDefault();
  file.SetAchievement(3, 100);
  file.SetAchievement(7, 50);
  file.SetAchievement(10, 1);
  using R = CCommonPrintAchievement::SRecord;
  // A record is a type, a parameter count and the parameters. Type 1 averages the listed indices;
  // type 2 averages the whole range between two bounds, both included, so {3, 7} divides by 5 and
  // {-5, 3} gives 100 / 9 = 11. A reversed range, a single bound or an unknown type gives 0. The
  // widest range has 2^32 indices, more than 32 bits can count, and its tiny average is raised to
  // 1.
  const struct {
    R record;
    int32_t value;
  } cases[] = {
      {{1, 2, {3, 7}}, 75},
      {{1, 2, {10, 11}}, 1},  // 1 / 2 is 0, but a sum that is not 0 never gives 0
      {{1, 2, {11, 12}}, 0},
      {{1, 0, {}}, 0},
      {{2, 2, {10, 5}}, 0},
      {{2, 2, {3, 7}}, 30},  // (100 + 50) / 5
      {{2, 1, {3}}, 0},
      {{2, 2, {-5, 3}}, 11},  // outside indices count as 0
      {{2, 2, {INT32_MIN, INT32_MAX}}, 1},
      {{5, 2, {3, 7}}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CCommonPrintAchievement::CalcPercent(c.record, &file), c.value);
  // Letter case does not matter, a type may be given by its number, and an unknown name gives 0.
  EXPECT_EQ(CCommonPrintAchievement::TypeOf("ENDING"), 1);
  EXPECT_EQ(CCommonPrintAchievement::TypeOf("EndingRange"), 2);
  EXPECT_EQ(CCommonPrintAchievement::TypeOf("2"), 2);
  EXPECT_EQ(CCommonPrintAchievement::TypeOf("other"), 0);
}

TEST(Achievements, OneThatReachedOneHundredStaysAchievedForTheRun) {
  CGalleryRig rig;
  rig.Open(kGameList, [](CTempGameFolder& f) {
    f.Write("init/PrintAchievement.xtx",
            std::string(kBackKeys) +
                "achievementNumber 1\r\nachievementType1 ending\r\nachievementParamNumber1 1\r\n"
                "achievement1Param1 4\r\nfilenameachievement1ok ach_ok\r\nachievement1okPrintX 100\r\n"
                "achievement1okPrintY 100\r\nachievement1okSizeX 50\r\nachievement1okSizeY 50\r\n"
                "filenameachievement1not ach_not\r\nachievement1notPrintX 100\r\nachievement1notPrintY 100\r\n"
                "achievement1notSizeX 50\r\nachievement1notSizeY 50\r\n");
    WriteSolidPicture(f, "sys/ach_ok", 50, 50, 0xFFD700);
    WriteSolidPicture(f, "sys/ach_not", 50, 50, 0x404040);
  });
  auto* screen = rig.Mode<CCommonPrintAchievement>(42);
  ASSERT_NE(screen, nullptr);
  // The screen reads its values from this same system file, so changing it between entries stands
  // for progress in the game.
  CCommonSystemFile* file = rig.rig.startUp->SystemFile();
  file->SetAchievement(4, 60);
  rig.Enter(42);
  rig.Frame(5, 5);
  EXPECT_EQ(screen->Value(0), 60);
  // Both pictures share one place, so this pixel tells which is drawn: 60 is short of 100 and
  // shows the "not" picture.
  EXPECT_EQ(rig.Pixel(120, 120), 0x404040u);
  file->SetAchievement(4, 100);
  rig.Enter(42);
  rig.Frame(5, 5);
  EXPECT_EQ(rig.Pixel(120, 120), 0xFFD700u);
  // The stored value falls to 10, yet the next entry must still report 100, so the result cannot
  // come from the file alone.
  file->SetAchievement(4, 10);
  rig.Enter(42);
  // The value is read before any frame has run, so entering the screen must already have worked it
  // out.
  EXPECT_EQ(screen->Value(0), 100);
  rig.Frame(10, 10, false, true);
  EXPECT_EQ(rig.Mode(), 15);
}

}  // namespace
}  // namespace tsumugi
