/*
 * Checks name colours, cut-in characters and cut-in windows against small files written to a
 * temporary game folder. Each test loads its data through the class under test and reads it back,
 * also for missing files and for indices out of range. The character list reads its file when
 * constructed, while the colour list and the window set load on request, so the order of writing
 * and constructing matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/Cp932.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"
#include "lib/DwqWriter.h"
#include "support/TempGameFolder.h"
#include "text/CCutinCharaList.h"
#include "text/CCutinWindowSet.h"
#include "text/CNameColorList.h"

namespace tsumugi::testing {
namespace {

std::string Sj(const char* utf8) { return Utf8ToCp932(utf8).value_or(""); }

TEST(NameColours, RecordsOfFourTokensWithColoursModulo256) {
  CTempGameFolder folder;
  // Nine tokens: two records, the ninth is ignored.
  folder.Write("spt/namecol.xtx", Sj("彩 300 -1 16\r\nAya 1 2 3\r\nleft"));
  CNameColorList list;
  ASSERT_EQ(list.Load("spt\\namecol.xtx"), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Find(Sj("彩").c_str()), 0);
  // The first number lands in the high byte, so 44, 255 and 16 pack to 0x2CFF10.
  EXPECT_EQ(list.GetColour(Sj("彩").c_str()), 0x2CFF10u);  // 300 -> 44, -1 -> 255
  EXPECT_EQ(list.GetColour("Aya"), 0x010203u);
  EXPECT_EQ(list.GetColour("aya"), 0xFFFFFFu);  // names compare exactly
  EXPECT_EQ(list.Find("left"), -1);
  EXPECT_EQ(list.GetColour(nullptr), 0xFFFFFFu);

  // The first equal name wins; a reload drops the earlier records.
  folder.Write("spt/other.xtx", "Aya 9 9 9 Aya 1 1 1");
  // Eight tokens on one line make two records: tokens are counted in fours, and line breaks do not
  // separate records.
  ASSERT_EQ(list.Load("spt\\other.xtx"), 1);
  EXPECT_EQ(list.GetColour("Aya"), 0x090909u);
  EXPECT_EQ(list.Find(Sj("彩").c_str()), -1);

  // Three tokens fall short of one record, so the load fails, and the records of the previous file
  // are gone as well.
  folder.Write("spt/short.xtx", "Aya 1 2");
  EXPECT_EQ(list.Load("spt\\short.xtx"), 0);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetColour("Aya"), 0xFFFFFFu);
  EXPECT_EQ(list.Load("spt\\missing.xtx"), 0);
  EXPECT_EQ(list.GetColour("Aya"), 0xFFFFFFu);
}

TEST(CutinCharacters, HeadingRecordDefaultsAndBoxCorner) {
  CTempGameFolder folder;
  {
    // Must be built before the file is written below, because the constructor does the reading.
    CCutinCharaList none;  // no file
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(std::string(none.GetName(1)), Sj("エラー"));
    int32_t x = -1, y = -1;
    none.GetOffset(1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(none.GetEntry(1).stepY, 30);
  }
  folder.Write("spt/cutinChara.xtx",
               "name x y sx sy win mx my r g b a delta - - -\r\n"
               "Mio - 200 100 4 32 -3 10 8 1 2 3 70 -2 - -\r\n"
               "Ren - 0 0 0 0 240 0 0 0 0 0 0 0 - -\r\n");
  CCutinCharaList list;
  // The heading row is counted too, so three rows give valid character numbers 1 and 2 only.
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(std::string(list.GetName(0)), Sj("エラー"));  // the heading is never a character
  EXPECT_STREQ(list.GetName(1), "Mio");
  EXPECT_STREQ(list.GetName(2), "Ren");
  EXPECT_EQ(std::string(list.GetName(3)), Sj("エラー"));
  int32_t x = 0, y = 0;
  list.GetOffset(1, &x, &y);
  // The offset is the position minus the box corner: 200 - 10 = 190 and 100 - 8 = 92.
  EXPECT_EQ(x, 190);
  EXPECT_EQ(y, 92);
  const SCutinChara& mio = list.GetEntry(1);
  EXPECT_EQ(mio.stepX, 4);
  EXPECT_EQ(mio.stepY, 32);
  EXPECT_EQ(mio.windowNumber, -3);
  EXPECT_EQ(mio.boxR, 1);
  EXPECT_EQ(mio.boxB, 3);
  EXPECT_EQ(mio.boxPercent, 70);
  EXPECT_EQ(mio.fontSizeDelta, -2);
  EXPECT_EQ(list.GetEntry(2).windowNumber, 240);
  const SCutinChara& outside = list.GetEntry(0);
  EXPECT_EQ(outside.windowNumber, 1);
  EXPECT_EQ(outside.boxG, 255);
  EXPECT_EQ(outside.boxPercent, 50);
  // x and y still hold 190 and 92, so the zeros show that a bad index writes both outputs.
  list.GetOffset(-4, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(CutinWindows, SlotsLoadNumberedPicturesFromTheStem) {
  CTempGameFolder folder;
  // Releases the packs even when an ASSERT leaves the test early; declared before the set, it is
  // destroyed after it.
  struct SPacks {
    SPacks() { OpenPicturePacks(); }
    ~SPacks() { ReleasePicturePacks(); }
  } packs;
  CCutinWindowSet set(2);
  EXPECT_STREQ(set.stem, "ta_cutinwindow");
  ASSERT_EQ(set.slotCount, 2);
  EXPECT_EQ(set.numbers[0], -1);
  EXPECT_EQ(set.Picture(0), nullptr);
  // A failed load still leaves a picture object in the slot and records the number, so callers
  // have to look at "loaded" and not just at the pointer.
  EXPECT_EQ(set.Load(0, 3), 0);  // no such picture
  ASSERT_NE(set.Picture(0), nullptr);
  EXPECT_FALSE(set.Picture(0)->loaded);
  EXPECT_EQ(set.numbers[0], 3);
  tools::SDwqPicture window;
  window.width = 4;
  window.height = 2;
  window.pixels.assign(8, 0x123456);
  window.mask.assign(8, 255);
  // The file name is the stem followed by the picture number, here 3.
  folder.Write("dwq/sys/ta_cutinwindow3.dwq", tools::BuildDwq(window));
  EXPECT_NE(set.Load(1, 3), 0);
  ASSERT_NE(set.Picture(1), nullptr);
  EXPECT_TRUE(set.Picture(1)->loaded);
  EXPECT_EQ(set.Picture(1)->width, 4);
  EXPECT_EQ(set.Load(2, 3), 0);
  EXPECT_EQ(set.Load(-1, 3), 0);
  EXPECT_EQ(set.Picture(5), nullptr);
  set.SetStem(std::string(300, 's').c_str());
  EXPECT_EQ(std::string(set.stem), std::string(255, 's'));
  set.Release();
  EXPECT_EQ(set.slotCount, 0);
  EXPECT_EQ(set.Picture(0), nullptr);
}

}  // namespace
}  // namespace tsumugi::testing
