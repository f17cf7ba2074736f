// The item tables of the shop and the owned-items screens: records cut from
// "%" tokens, their defaults, the description lines per record or per level,
// and what happens to files that do not follow the form.
#include <gtest/gtest.h>

#include <string>

#include "base/FixedTexts.h"
#include "data/ListScramble.h"
#include "modes/gamesystem/CItemList.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

// Each token gets its own leading space, so the result can be appended straight to a record:
// Lines(1, 3) gives " line1 line2 line3".
std::string Lines(int from, int to, const char* stem = "line") {
  std::string text;
  for (int i = from; i <= to; ++i) text += std::string(" ") + stem + std::to_string(i);
  return text;
}

const std::string& Error() { return FixedText(EFixedText::kItemErrorName); }
const std::string& VarError() { return FixedText(EFixedText::kItemVarNameError); }

class ItemList : public ::testing::Test {
 protected:
  // Every call overwrites the file and reloads the same list object, so a test may load several
  // tables in turn and must fetch its records again after each load. The argument 0 selects the
  // plain-text file.
  CItemList& Shop(const std::string& text) {
    folder.Write("zrvdir/shopItem.txt", text);
    EXPECT_EQ(list.LoadShopList(0), 1);
    return list;
  }
  // Loads through the other loader into the same list, which then answers HeldItem and gives null
  // for ShopItem.
  CItemList& Held(const std::string& text) {
    folder.Write("zuq/haveItem.xtx", text);
    EXPECT_EQ(list.LoadHeldList(), 1);
    return list;
  }
  CTempGameFolder folder;
  CItemList list;
};

TEST_F(ItemList, AShopRecordReadsItsFieldsAndLines) {
  // The first eight tokens are, in order, number, kind, price, limit, name, picture and the two
  // variable names; whatever follows is description lines. The second record stops after its third
  // token, so the other five fields and the lines must come from the defaults.
  Shop("%3 2 120 1 herb ta_herb saleVar ownVar first @ third\r\n%9 1 5\r\n");
  ASSERT_EQ(list.Count(), 2);
  const CItemList::SShopItem* a = list.ShopItem(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->number, 3);
  EXPECT_EQ(a->kind, 2);
  EXPECT_EQ(a->price, 120);
  EXPECT_EQ(a->limit, 1);
  EXPECT_STREQ(a->name, "herb");
  EXPECT_STREQ(a->picture, "ta_herb");
  EXPECT_STREQ(a->saleVarName, "saleVar");
  EXPECT_STREQ(a->ownedVarName, "ownVar");
  ASSERT_EQ(a->lineCount, 3);
  EXPECT_STREQ(a->lines[0], "first");
  EXPECT_STREQ(a->lines[1], "") << "an @ token is an empty line";
  EXPECT_STREQ(a->lines[2], "third");
  // The name was read above, but only as text: after loading, the index that goes with it is still
  // -1.
  EXPECT_EQ(a->saleVar, -1);
  // Cut short after the price: the rest keeps its defaults.
  const CItemList::SShopItem* b = list.ShopItem(1);
  EXPECT_EQ(b->number, 9);
  EXPECT_EQ(b->price, 5);
  EXPECT_EQ(b->limit, 1);
  EXPECT_EQ(b->name, Error());
  EXPECT_STREQ(b->picture, "ta_error");
  EXPECT_EQ(b->saleVarName, VarError());
  EXPECT_EQ(b->ownedVarName, VarError());
  EXPECT_EQ(b->lineCount, 0);
  // With two records the valid indexes are 0 and 1; an index equal to the count and a negative one
  // both give null, so callers have to test the pointer.
  EXPECT_EQ(list.ShopItem(2), nullptr);
  EXPECT_EQ(list.ShopItem(-1), nullptr);
  EXPECT_EQ(list.HeldItem(0), nullptr) << "a shop table has no held records";
}

TEST_F(ItemList, AShopRecordKeepsSixteenLinesAndTheScrambledFormReadsAlike) {
  // Eight field tokens come first, then twenty lines, of which line17 to line20 find no room. The
  // limit is 0 here, unlike the default of 1, so the check on it after the second load proves that
  // the field was really read.
  std::string text = "%1 1 10 0 n p s o" + Lines(1, 20) + "\r\n";
  Shop(text);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ShopItem(0)->lineCount, 16);
  EXPECT_STREQ(list.ShopItem(0)->lines[15], "line16");
  // The very bytes that were just loaded as plain text are scrambled in place, so the second load
  // differs only in its file and in the argument 1 that selects it.
  ScrambleListBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
  folder.Write("zuq/shopItem.fxf", text);
  ASSERT_EQ(list.LoadShopList(1), 1);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ShopItem(0)->limit, 0);
  EXPECT_STREQ(list.ShopItem(0)->lines[0], "line1");
}

TEST_F(ItemList, EmptyMissingAndHeadlessFilesKeepTheTableInBounds) {
  // An empty file still counts as loaded, since Shop expects 1 from the loader, whereas the
  // missing file below returns 0. The table is empty in both cases.
  Shop("");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.ShopItem(0), nullptr);
  // A missing file: an empty table (the reader's box aside).
  EXPECT_EQ(list.LoadShopFile("zrvdir/none.txt", 0), 0);
  EXPECT_EQ(list.Count(), 0);
  // Tokens before the first "%" fill record 0; the last record lies beyond
  // the count and keeps no lines.
  Shop("7 1 30 2 lead p s o x1 x2 %2 1 40 1 tail p s o y1 y2 y3");
  // The count follows the number of "%" signs, not the number of records: one sign gives a count
  // of 1, although the text holds both "lead" and "tail". "tail" would be index 1, which is
  // already out of range.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ShopItem(0)->number, 7);
  EXPECT_STREQ(list.ShopItem(0)->name, "lead");
  EXPECT_EQ(list.ShopItem(0)->lineCount, 2);
  EXPECT_EQ(list.ShopItem(1), nullptr);
  // Numbers read as far as their digits go.
  Shop("%x 3a -4 +2 n");
  // "x" has no digits at all and gives 0, "3a" stops at the letter and gives 3, and a leading
  // minus or plus sign is accepted.
  EXPECT_EQ(list.ShopItem(0)->number, 0);
  EXPECT_EQ(list.ShopItem(0)->kind, 3);
  EXPECT_EQ(list.ShopItem(0)->price, -4);
  EXPECT_EQ(list.ShopItem(0)->limit, 2);
}

TEST_F(ItemList, AHeldRecordWithoutLevelsRepeatsLevelOneEverywhere) {
  // The order differs from a shop record: number, kind, level variable, picture, name, then lines.
  // Without a "!" token the name and its three lines belong to level 1 and are copied to the
  // others, level 0 included.
  Held("%4 2 swordVar ta_sword sword a @ c");
  ASSERT_EQ(list.Count(), 1);
  const CItemList::SHeldItem* item = list.HeldItem(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->number, 4);
  EXPECT_EQ(item->kind, 2);
  EXPECT_STREQ(item->levelVarName, "swordVar");
  EXPECT_STREQ(item->picture, "ta_sword");
  for (int L = 0; L < CItemList::kLevels; ++L) {
    EXPECT_STREQ(item->levelName[L], "sword") << L;
    ASSERT_EQ(item->lineCount[L], 3) << L;
    EXPECT_STREQ(item->lines[L][1], "") << L;
    EXPECT_STREQ(item->lines[L][2], "c") << L;
  }
  EXPECT_EQ(item->levelVar, -1);
  EXPECT_EQ(list.ShopItem(0), nullptr);
}

TEST_F(ItemList, HeldLevelsHaveTheirOwnNamesAndLines) {
  // The plain name is level 1, so the first "!" opens level 2 and the second level 3. Levels 0 and
  // 4 to 15 are given nothing of their own and take over "one" with o1 and o2. Level 3 receives h1
  // to h17, one more than it can hold.
  Held("%1 1 v p one o1 o2 !two t1 !three" + Lines(1, 17, "h") + "\r\n%2 1 w q plain");
  ASSERT_EQ(list.Count(), 2);
  const CItemList::SHeldItem* item = list.HeldItem(0);
  EXPECT_STREQ(item->levelName[0], "one");
  EXPECT_STREQ(item->levelName[1], "one");
  EXPECT_STREQ(item->levelName[2], "two");
  EXPECT_STREQ(item->levelName[3], "three");
  EXPECT_STREQ(item->levelName[4], "one");
  EXPECT_STREQ(item->levelName[15], "one");
  EXPECT_EQ(item->lineCount[0], 2);
  EXPECT_EQ(item->lineCount[2], 1);
  EXPECT_STREQ(item->lines[2][0], "t1");
  EXPECT_EQ(item->lineCount[3], 16) << "the seventeenth line is dropped";
  EXPECT_STREQ(item->lines[3][15], "h16");
  EXPECT_EQ(item->lineCount[9], 2);
  EXPECT_STREQ(item->lines[9][1], "o2");
  // The overfull level 3 of the record before must not spill into this one, which fills its own
  // levels from "plain".
  EXPECT_STREQ(list.HeldItem(1)->levelName[7], "plain");
}

TEST_F(ItemList, LevelsPastFifteenAreDroppedWithoutTouchingTheRecord) {
  std::string text = "%1 1 lvVar ta_pic base b1";
  // Adds levels 2 to 20 with one line each, while a record has room for levels 0 to 15 only, so
  // n16 to n20 have no place to go.
  for (int L = 2; L <= 20; ++L) text += " !n" + std::to_string(L) + " d" + std::to_string(L);
  Held(text + " %2 3 other ta_other next");
  ASSERT_EQ(list.Count(), 2);
  const CItemList::SHeldItem* item = list.HeldItem(0);
  EXPECT_STREQ(item->levelVarName, "lvVar");
  EXPECT_STREQ(item->picture, "ta_pic");
  EXPECT_STREQ(item->levelName[15], "n15");
  // A count of 1 shows that the lines d16 to d20 are dropped with their levels and not added to
  // the last level that fits.
  EXPECT_EQ(item->lineCount[15], 1);
  EXPECT_STREQ(item->lines[15][0], "d15");
  EXPECT_STREQ(item->levelName[0], "base");
  EXPECT_EQ(item->lineCount[0], 1);
  // Reading has to pick up again at the next "%" after the dropped levels.
  const CItemList::SHeldItem* next = list.HeldItem(1);
  EXPECT_EQ(next->kind, 3);
  EXPECT_STREQ(next->levelName[1], "next");
  // Held tables without a leading "%" lose their last record as shop tables do.
  Held("1 1 a b c l1 %2 1 d e f l2");
  ASSERT_EQ(list.Count(), 1);
  EXPECT_STREQ(list.HeldItem(0)->levelName[1], "c");
  EXPECT_EQ(list.HeldItem(1), nullptr);
  Held("");
  EXPECT_EQ(list.Count(), 0);
  // The pointer is assigned anew inside the check, so it no longer refers to a record of the table
  // loaded before.
  EXPECT_EQ(item = list.HeldItem(0), nullptr);
}

}  // namespace
}  // namespace tsumugi
