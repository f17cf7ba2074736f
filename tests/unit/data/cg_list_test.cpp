#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

TEST(CGList, ListFileNames) {
  struct {
    int n;
    const char* name;
  } cases[] = {{1, "spt\\cglist01.xtx"},   {9, "spt\\cglist09.xtx"},   {42, "spt\\cglist42.xtx"},
               {99, "spt\\cglist99.xtx"},  {100, "spt\\cglistA0.xtx"}, {113, "spt\\cglistB3.xtx"},
               {256, "spt\\cglistP6.xtx"}};
  for (const auto& c : cases) EXPECT_EQ(CCGList::ListFileName(c.n), c.name) << c.n;
}

// One list holding the given cells (one token each), loaded as list 0.
class CGListCells : public ::testing::Test {
 protected:
  std::unique_ptr<CCGList> Make(const std::string& cells, int32_t textEncoding = 2) {
    folder_.Write("spt/cglist01.xtx", cells);
    return std::make_unique<CCGList>(&systemFile_, 1, textEncoding);
  }
  CTempGameFolder folder_;
  CCommonSystemFile systemFile_{"sysfile2"};
};

TEST_F(CGListCells, NamesWithAndWithoutPrefixes) {
  // Cell 7 holds a double-byte character whose second byte is ']' (0x5D).
  auto list = Make("plain @!ev01 #12/3name #12name [>3:5_7|2]pic @[x]y [open !@two [\x81\x5D]z");
  struct {
    int cell;
    const char* raw;
    const char* stripped;
  } cases[] = {
      {0, "plain", "plain"},          {1, "@!ev01", "ev01"},       {2, "#12/3name", "3name"},
      {3, "#12name", ""},             {4, "[>3:5_7|2]pic", "pic"}, {5, "@[x]y", "y"},
      {6, "[open", ""},               {7, "!@two", "@two"},        {8, "[\x81\x5D]z", "z"},
  };
  ASSERT_EQ(list->CellCount(0), 9);
  for (const auto& c : cases) {
    EXPECT_STREQ(list->GetName(0, c.cell, 0), c.raw) << c.cell;
    EXPECT_STREQ(list->GetName(0, c.cell, 1), c.stripped) << c.cell;
  }
  for (auto [l, cell] : {std::pair{0, 9}, {0, -1}, {1, 0}, {-1, 0}}) EXPECT_EQ(list->GetName(l, cell, 1), nullptr);
}

TEST_F(CGListCells, AnimationPairs) {
  auto list = Make("#12/3name #12name @!#4x5 name #/7 #8");
  struct {
    int cell;
    int isAnime, pattern, a, b;
  } cases[] = {
      {0, 1, 3, 12, 3}, {1, 0, 1, 12, 0}, {2, 1, 5, 4, 5}, {3, 0, 1, 0, 0}, {4, 1, 7, 0, 7}, {5, 0, 1, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(list->AnimeCount(0, c.cell), -1);  // not parsed yet
    EXPECT_EQ(list->IsAnime(0, c.cell), c.isAnime);
    EXPECT_EQ(list->GetAnimePattern(0, c.cell), c.pattern);
    EXPECT_EQ(list->AnimeFirst(0, c.cell), c.a);
    EXPECT_EQ(list->AnimeCount(0, c.cell), c.b);
  }
  EXPECT_EQ(list->IsAnime(0, 6), 0);
  EXPECT_EQ(list->GetAnimePattern(0, 6), 1);
  EXPECT_EQ(list->GetAnimePattern(3, 0), 1);
}

TEST_F(CGListCells, PrintParameters) {
  struct {
    const char* cell;
    int32_t textEncoding;
    int32_t values[9];  // kinds 0-8
  } cases[] = {
      {"[>3:5_7|2]pic", 1, {1, 1, 3, 2, 5, -1, 7, -1, 1}},
      {"[:5]pic", 1, {-1, -1, 1, 1, -1, -1, -1, -1, 1}},
      {"plain", 1, {-1, -1, 1, 1, -1, -1, -1, -1, 1}},
      {"@![<4^6:9]p", 1, {0, 0, 4, 6, -1, 9, -1, -1, 1}},
      // The prefix #a/b is not skipped here, so the bracket is not seen.
      {"#1/2[>3]p", 1, {-1, -1, 1, 1, -1, -1, -1, -1, 1}},
      // Unknown characters are passed over; a number without a slot is dropped.
      {"[x>y3z]p", 1, {1, -1, 3, 1, -1, -1, -1, -1, 1}},
      // Double-byte text: the arrows are the marks, the single-byte ones are not.
      {"[\x81\xA8" "3:5\x81\xAB" "2_4]p", 2, {1, 1, 3, 2, 5, -1, -1, 4, 1}},
      {"[\x81\xA9\x81\xAA" "8]p", 2, {0, 0, 1, 8, -1, -1, -1, -1, 1}},
      {"[>3|2]p", 2, {-1, -1, 1, 1, -1, -1, -1, -1, 1}},
      // A lead byte as the last byte ends the text.
      {"[\x81\xA8" "5\x81", 2, {1, -1, 5, 1, -1, -1, -1, -1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    auto list = Make(c.cell, c.textEncoding);
    ASSERT_EQ(list->CellCount(0), 1);
    for (int kind = 0; kind < 9; ++kind) EXPECT_EQ(list->GetPrintParam(kind, 0, 0), c.values[kind]) << kind;
    EXPECT_EQ(list->GetPrintParam(-1, 0, 0), 1);
    EXPECT_EQ(list->GetPrintParam(2, 0, 5), 1);  // out of range: the defaults
    EXPECT_EQ(list->GetPrintParam(0, 0, 5), -1);
  }
}

TEST(CGList, PercentagesComeFromTheCGFlags) {
  CTempGameFolder folder;
  CCommonSystemFile systemFile("sysfile2");
  systemFile.SetFlagSizes(64, 3, 3);
  folder.Write("spt/cglist01.xtx", "a b c d");
  folder.Write("spt/cglist02.xtx", "e f");
  // List 3 is missing: its message is shown and the list stays empty.
  CCGList list(&systemFile, 3);
  ASSERT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.CellCount(2), 0);
  ASSERT_EQ(folder.host.messageBoxes.Shown().size(), 1u);
  EXPECT_EQ(folder.host.messageBoxes.Shown()[0].text, "spt\\cglist03.xtx");
  EXPECT_EQ(list.GetTotalPercent(), 0);
  systemFile.SetCGFlag(0, 1);
  EXPECT_EQ(list.GetCharaPercent(0), 25);
  EXPECT_EQ(list.GetCharaPercent(1), 0);
  EXPECT_EQ(list.GetTotalPercent(), 16);
  // A bit beyond a list's cells does not count.
  systemFile.SetCGFlag(1, 5);
  EXPECT_EQ(list.GetTotalPercent(), 16);
  systemFile.SetCGFlag(1, 0);
  systemFile.SetCGFlag(1, 1);
  EXPECT_EQ(list.GetCharaPercent(1), 100);
  EXPECT_EQ(list.GetCharaPercent(2), 0);
  EXPECT_EQ(list.GetCharaPercent(-1), 0);
  EXPECT_EQ(list.GetTotalPercent(), 50);
  // A second load while the lists exist is refused.
  EXPECT_EQ(list.Load(1), 0);
  EXPECT_EQ(list.ListCount(), 3);
  list.Release();
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.GetTotalPercent(), 0);
}

}  // namespace
}  // namespace tsumugi
