// The owned-items screen (mode 47) on a whole headless game: the picture and
// the name of each level, the plate with the description of the chosen
// item's level, levels outside the record, and the back button that first
// closes the plate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/gamesystem/CCommonPrintItem.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::CGameSystemRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// The first of four consecutive variables; item k has its level in kLevel + k, which Open binds to
// the names lv1 to lv4 and Levels writes.
constexpr int32_t kLevel = 1500;
// Each picture has a colour of its own, so one pixel tells which was drawn. kDesc has to match the
// descColor keys below (255, 0, 255), or DescriptionPixels finds nothing.
constexpr uint32_t kNoItem = 0x101010, kSword = 0xC00000, kSword2 = 0x00C000, kDesc = 0xFF00FF;

// Four cells a page at x = 100, 180, 260, 340, y = 100; the plate at (100, 300).
const char* const kKeys =
    "itemBlockX 4\r\nitemBlockY 1\r\nfilenameBG itembg\r\nplatePrintX 100\r\nplatePrintY 300\r\n"
    "descPrintX 20\r\ndescPrintY 20\r\ndescColorR 255\r\ndescColorG 0\r\ndescColorB 255\r\n"
    "backPrintX 700\r\nbackPrintY 540\r\nbackSizeX 40\r\nbackSizeY 40\r\nbackClickTime 0\r\nbackFilename btn\r\n";

class PrintItem : public ::testing::Test {
 protected:
  // Has to run first in each test, as it writes the files and sets the screen pointer. A failed
  // ASSERT leaves only this function, not the test that called it.
  void Open() {
    select.Open("printitemIsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.Write("init/PrintItem.xtx", kKeys);
      // Only the first item has levels of its own, with two, one and three lines; the other three
      // give level 1 alone. All four name the same picture, so any difference on the screen comes
      // from the level.
      f.Write("zuq/haveItem.xtx",
              "%1 1 lv1 ta_sword sword s1 s2 !sword+ p1 !sword++ q1 q2 q3\r\n%2 1 lv2 ta_sword shield d1\r\n"
              "%3 1 lv3 ta_sword ring r1\r\n%4 1 lv4 ta_sword cape c1\r\n");
      testing::WriteVarNames(f, {{kLevel, "lv1"}, {kLevel + 1, "lv2"}, {kLevel + 2, "lv3"}, {kLevel + 3, "lv4"}});
      WriteSolidPicture(f, "sys/itembg", 800, 600, 0x202020);
      WriteSolidPicture(f, "sys/btn", 160, 40, 0x0000FF);
      WriteSolidPicture(f, "sys/ta_noitem", 80, 60, kNoItem);
      WriteSolidPicture(f, "sys/ta_sword", 80, 60, kSword);
      WriteSolidPicture(f, "sys/ta_sword_2", 80, 60, kSword2);
      WriteSolidPicture(f, "sys/ta_haveitem_plate", 500, 200, 0x303030);
    });
    screen = select.Mode<CCommonPrintItem>(47);
    ASSERT_NE(screen, nullptr);
  }
  void Levels(int32_t a, int32_t b, int32_t c, int32_t d) {
    const int32_t v[] = {a, b, c, d};
    for (int32_t i = 0; i < 4; ++i) select.Game().SetVar(kLevel + i, v[i]);
  }
  // Pixels of the description colour in the plate's text area.
  int32_t DescriptionPixels() {
    // The area starts at the plate's corner plus the description offset: 100 + 20 = 120 across and
    // 300 + 20 = 320 down. Only pixels of exactly the description colour count.
    int32_t n = 0;
    for (int32_t y = 320; y < 420; ++y)
      for (int32_t x = 120; x < 500; ++x) n += select.Pixel(x, y) == kDesc ? 1 : 0;
    return n;
  }
  // Cells are 80 apart, so Click(2) lands at x = 270, ten pixels inside the third cell.
  void Click(int32_t k) {
    select.Frame(110 + 80 * k, 110, true);
    select.Frame();
  }

  CGameSystemRig select;
  CCommonPrintItem* screen = nullptr;
};

TEST_F(PrintItem, EachLevelShowsItsPictureAndName) {
  Open();
  // One item for each case: not held, first level, a higher level, and a level beyond the sixteen
  // that a record holds.
  Levels(0, 1, 3, 16);
  select.Enter(47);
  select.Frame(0, 0);
  ASSERT_EQ(screen->EntryCount(), 4);
  EXPECT_EQ(select.Pixel(110, 110), kNoItem) << "level 0";
  EXPECT_EQ(select.Pixel(190, 110), kSword) << "level 1";
  EXPECT_EQ(select.Pixel(270, 110), kSword2) << "level 3: the picture with the suffix";
  EXPECT_EQ(select.Pixel(350, 110), kSword2) << "level 16 keeps the picture rule";
  EXPECT_STREQ(screen->LevelName(0), "sword") << "level 0 is named as level 1";
  EXPECT_EQ(screen->LevelName(3), nullptr) << "a level outside the record has no name";
  // The fourth item goes from too high a level to a negative one, and neither may be used to look
  // up a name.
  Levels(3, 1, 1, -1);
  select.Enter(47);
  EXPECT_STREQ(screen->LevelName(0), "sword++");
  EXPECT_EQ(screen->LevelName(3), nullptr);
}

TEST_F(PrintItem, ThePlateShowsTheDescriptionOfTheLevel) {
  Open();
  // The four items stand for a level with its own lines, a level filled from level 1, an item not
  // held, and a level outside the record.
  Levels(3, 2, 0, 16);
  select.Enter(47);
  Click(2);
  EXPECT_EQ(screen->Chosen(), -1) << "an item not held cannot be chosen";
  Click(0);
  ASSERT_EQ(screen->Chosen(), 0);
  EXPECT_GT(DescriptionPixels(), 0) << "level 3's three lines";
  Click(1);
  EXPECT_EQ(screen->Chosen(), 0) << "clicks change nothing while an item is chosen";
  // The point lies in the back button, which spans 700 to 740 and 540 to 580. The plate closes
  // within this one frame, so the next Click can already choose an item.
  select.Frame(710, 550, true);
  EXPECT_EQ(screen->Chosen(), -1) << "back only closes the plate";
  EXPECT_EQ(select.Mode(), 47);
  Click(1);
  ASSERT_EQ(screen->Chosen(), 1) << "level 2 of an item that gives only level 1 has level 1's line";
  EXPECT_GT(DescriptionPixels(), 0);
  select.Frame(710, 550, true);
  Click(3);
  ASSERT_EQ(screen->Chosen(), 3);
  // Any level but 0 can be chosen here, even one without text, so the plate opens empty.
  EXPECT_EQ(DescriptionPixels(), 0) << "level 16 has no description";
  select.Frame(710, 550, true);
  EXPECT_EQ(screen->Chosen(), -1);
  // Opened by the script with nowhere to go back to, back lets the script go on.
  screen->SetUserCommandMark(1);
  // Nothing is chosen any more, so this click gets past closing the plate: the script runs once
  // and the mode stays 47.
  select.Frame(710, 550, true);
  EXPECT_EQ(select.Game().runs, (std::vector<int32_t>{1}));
  EXPECT_EQ(select.Mode(), 47);
  // Once a return mode is set, the same click leaves for that mode.
  select.Game().SetModeReturnMode(47, 12);
  select.Frame(710, 550, true);
  EXPECT_TRUE(select.RunUntilMode(12));
}

}  // namespace
}  // namespace tsumugi
