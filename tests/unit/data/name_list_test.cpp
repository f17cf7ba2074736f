#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/FixedTexts.h"
#include "data/CNameList.h"
#include "data/ListScramble.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using Tokens = std::vector<std::string>;

Tokens TokensOf(const CNameList& list) {
  Tokens out;
  for (int i = 0; i < list.Count(); ++i) out.emplace_back(list.GetName(i));
  return out;
}

class NameList : public ::testing::Test {
 protected:
  void TearDown() override { CNameList::SetSlotLimit(CNameList::kDefaultSlotLimit); }

  // Writes bytes as "list.xtx" and loads them into list.
  int Load(CNameList& list, std::string_view bytes, const char* name = "list.xtx") {
    folder.Write(name, bytes);
    return list.LoadFile(name, 0, 0);
  }
  const std::vector<SRecordedMessageBox>& Boxes() { return folder.host.messageBoxes.Shown(); }

  testing::CTempGameFolder folder;
};

TEST_F(NameList, CutsTokensByTheOneCommaRule) {
  using namespace std::string_literals;
  struct {
    std::string bytes;
    Tokens tokens;
  } cases[] = {
      {"a,b", {"a", "b"}},
      {"a b\tc", {"a", "b", "c"}},
      {"a, b", {"a", "b"}},
      {"a\r\nb\n", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},          // two commas: an empty value
      {"a ,b", {"a", "", "b"}},          // a blank, then a comma: also an empty value
      {"a,\n,b", {"a", "", "b"}},
      {",a", {"a"}},                     // a leading comma is stepped over
      {",,a", {"", "a"}},
      {"a,", {"a"}},
      {"a,,", {"a", ""}},
      {"last", {"last"}},                // no newline after the last token
      {"abc\0def"s, {"abc"}},            // a NUL ends the data
      {"a \0 b"s, {"a"}},
      {" \r\n\t ", {}},
      // 表 ends in 0x5C and a full-width space (0x81 0x40) is part of a token.
      {"\x95\x5C\x81\x40x y", {"\x95\x5C\x81\x40x", "y"}},
  };
  for (auto& c : cases) {
    CNameList list;
    EXPECT_EQ(Load(list, c.bytes), 1) << c.bytes;
    EXPECT_EQ(TokensOf(list), c.tokens) << c.bytes;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NameList, EmptyFileGivesAnEmptyListAndSuccess) {
  CNameList list;
  EXPECT_EQ(Load(list, ""), 1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), CNameList::kDefaultCapacity);
  EXPECT_EQ(list.GetName(0), nullptr);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NameList, TokenOf128BytesStopsTheLoadAndKeepsEarlierTokens) {
  std::string t127(127, 'x');
  std::string t128(128, 'y');
  CNameList list;
  EXPECT_EQ(Load(list, "first " + t127 + " " + t128 + " after"), 1);
  EXPECT_EQ(TokensOf(list), (Tokens{"first", t127}));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, FixedText(EFixedText::kTokenTooLong));
  EXPECT_EQ(Boxes()[0].caption, "ERROR");
}

TEST_F(NameList, SecondLoadAppendsAndMissingFileLeavesTheListAlone) {
  CNameList list;
  ASSERT_EQ(Load(list, "a b", "one.xtx"), 1);
  ASSERT_EQ(Load(list, "c", "two.xtx"), 1);
  EXPECT_EQ(TokensOf(list), (Tokens{"a", "b", "c"}));

  EXPECT_EQ(list.LoadFile("spt\\none.xtx", 0, 1), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(list.LoadFile("spt\\none.xtx", 0, 0), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "spt\\none.xtx");
  EXPECT_EQ(Boxes()[0].caption, "file not found");
  EXPECT_EQ(TokensOf(list), (Tokens{"a", "b", "c"}));
}

TEST_F(NameList, SearchNameFindsKeysOfCompletePairsOnlyAndIgnoresCase) {
  CNameList list;
  ASSERT_EQ(Load(list, "k1 v1 Key2 v2 k5"), 1);
  EXPECT_EQ(list.SearchName("k5"), -1);  // the last key has no value
  EXPECT_EQ(list.SearchName("key2"), 2);
  EXPECT_EQ(list.SearchName("KEY2"), 2);
  EXPECT_STREQ(list.GetName(list.SearchName("K1") + 1), "v1");
  EXPECT_EQ(list.SearchName("v1"), -1);  // values are not keys
  EXPECT_EQ(list.SearchText("key2"), -1);
  EXPECT_EQ(list.SearchText("Key2"), 2);
  EXPECT_EQ(list.SearchText("k5"), 4);
  EXPECT_EQ(list.GetName(-1), nullptr);
  EXPECT_EQ(list.GetName(5), nullptr);
}

TEST_F(NameList, EmptySlotsAndDoubleByteKeys) {
  CNameList list;
  // Slots: "", "x", "k", "v", then ア (0x83 0x41) with its value.
  ASSERT_EQ(Load(list, ",,x k v \x83\x41 kana"), 1);
  EXPECT_EQ(list.SearchText(""), 0);
  EXPECT_EQ(list.SearchAll(""), -1);
  EXPECT_EQ(list.SearchAll("x"), 1);
  EXPECT_EQ(list.SearchName(""), -1);
  EXPECT_EQ(list.SearchName("K"), 2);
  EXPECT_EQ(list.SearchName("\x83\x41"), 4);
  // ヂ (0x83 0x61) differs from ア only in a trail byte that looks like a letter.
  EXPECT_EQ(list.SearchName("\x83\x61"), -1);
  EXPECT_EQ(list.GetPairNumber("\x83\x61", 0), -1);
}

TEST_F(NameList, GetPairNumberStepsByTwoFromTheStartSlot) {
  CNameList list;
  ASSERT_EQ(Load(list, "a 1 b 2 B 3"), 1);
  EXPECT_EQ(list.GetPairNumber("b", 0), 1);
  EXPECT_EQ(list.GetPairNumber("b", 4), 2);
  EXPECT_EQ(list.GetPairNumber("b", 3), -1);  // odd slots: the values 2 and 3
  EXPECT_EQ(list.GetPairNumber("3", 1), 2);
  EXPECT_EQ(list.GetPairNumber("a", -2), 0);
  EXPECT_EQ(list.GetPairNumber("z", 0), -1);
  EXPECT_EQ(list.GetPairNumber("a", 100), -1);
}

TEST_F(NameList, ScrambleIsAFixedXorThatRoundTripsThroughLoadFile) {
  std::vector<uint8_t> vector = {0x00, 0x5A, 0x41, 0xFF};
  ScrambleListBytes(vector.data(), vector.size());
  EXPECT_EQ(vector, (std::vector<uint8_t>{0x5A, 0x00, 0x1B, 0xA5}));

  std::string plain = "key1,value1\r\nkey2 ,\r\n\x95\x5C \x82\xA0";
  std::vector<uint8_t> scrambled(plain.begin(), plain.end());
  ScrambleListBytes(scrambled.data(), scrambled.size());
  folder.Write("list.fxf", scrambled);
  CNameList fromPlain, fromScrambled;
  ASSERT_EQ(Load(fromPlain, plain), 1);
  ASSERT_EQ(fromScrambled.LoadFile("list.fxf", 1, 0), 1);
  EXPECT_EQ(TokensOf(fromScrambled), TokensOf(fromPlain));
  EXPECT_EQ(fromPlain.Count(), 6);
}

TEST_F(NameList, GrowsByHundredSlotsAndStopsStoringWhenGrowthFails) {
  std::string many;
  for (int i = 0; i < 150; ++i) many += "t" + std::to_string(i) + "\n";

  CNameList grows(1);
  ASSERT_EQ(Load(grows, many), 1);
  EXPECT_EQ(grows.Count(), 150);
  EXPECT_EQ(grows.Capacity(), 201);

  // Growth past 101 slots fails: the list keeps its capacity, and the tokens that
  // fit stay (the sanitizers catch any write past the last slot).
  CNameList::SetSlotLimit(101);
  CNameList full(1);
  EXPECT_EQ(Load(full, many), 1);
  EXPECT_EQ(full.Count(), 101);
  EXPECT_EQ(full.Capacity(), 101);
  EXPECT_STREQ(full.GetName(100), "t100");
  EXPECT_EQ(full.ExpandWork(1), 0);
  CNameList::SetSlotLimit(CNameList::kDefaultSlotLimit);

  // A released list starts again from nothing.
  full.ReleaseWork();
  EXPECT_EQ(full.Count(), 0);
  EXPECT_EQ(full.Capacity(), 0);
  ASSERT_EQ(Load(full, "a b"), 1);
  EXPECT_EQ(TokensOf(full), (Tokens{"a", "b"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NameList, NegativeExpandShowsTheBoxAndChangesNothing) {
  CNameList list(10);
  EXPECT_EQ(list.ExpandWork(-1), 0);
  EXPECT_EQ(list.Capacity(), 10);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "expand error");
  EXPECT_EQ(Boxes()[0].caption, "error");
  EXPECT_EQ(list.ExpandWork(5), 1);
  EXPECT_EQ(list.Capacity(), 15);
}

TEST_F(NameList, AbsurdFileSizeTakesTheOutOfMemoryPath) {
  folder.Write("huge.xtx", "a b");
  std::filesystem::resize_file(folder.Path() + "/huge.xtx", CNameList::kMaxFileSize + 1);  // sparse
  CNameList list;
  EXPECT_EQ(list.LoadFile("huge.xtx", 0, 0), 0);
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, FixedText(EFixedText::kOutOfMemory));
  EXPECT_EQ(Boxes()[0].caption, "ERROR");
}

}  // namespace
}  // namespace tsumugi
