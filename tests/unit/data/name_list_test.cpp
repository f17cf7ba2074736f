#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/CKeyedHash.h"
#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "data/CNameList.h"
#include "data/ListScramble.h"
#include "host/CloseRequest.h"
#include "lib/CraftedNames.h"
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
  void TearDown() override {
    CNameList::SetSlotLimit(CNameList::kDefaultSlotLimit);
    CNameList::SetAllocationLimit(CNameList::kNoAllocationLimit);
    CKeyedHash::SetProcessKey(processKey_);
    ClearCloseRequest();
  }

  // Writes bytes as "list.xtx" and loads them into list.
  int Load(CNameList& list, std::string_view bytes, const char* name = "list.xtx") {
    folder.Write(name, bytes);
    return list.LoadFile(name, 0, 0);
  }
  const std::vector<SRecordedMessageBox>& Boxes() { return folder.host.messageBoxes.Shown(); }

  testing::CTempGameFolder folder;

 private:
  const SHashKey processKey_ = CKeyedHash::ProcessKey();
};

// Tokens "t0", "t1", ..., one a line.
std::string NumberedTokens(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "t" + std::to_string(i) + "\n";
  return bytes;
}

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
  // From a file, whose texts are mostly ended where they lie in the bytes
  // read; from plain bytes in memory, copied; from scrambled ones, ended in
  // the unscrambled copy.
  for (auto& c : cases) {
    CNameList fromFile, copied, unscrambled;
    EXPECT_EQ(Load(fromFile, c.bytes), 1) << c.bytes;
    EXPECT_EQ(TokensOf(fromFile), c.tokens) << c.bytes;
    EXPECT_EQ(copied.LoadBytes(c.bytes.data(), c.bytes.size(), 0), 1);
    EXPECT_EQ(TokensOf(copied), c.tokens) << c.bytes;
    std::string scrambled = c.bytes;
    ScrambleListBytes(reinterpret_cast<uint8_t*>(scrambled.data()), scrambled.size());
    EXPECT_EQ(unscrambled.LoadBytes(scrambled.data(), scrambled.size(), 1), 1);
    EXPECT_EQ(TokensOf(unscrambled), c.tokens) << c.bytes;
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

// The key lookup as a scan of the pairs: the first non-empty key of a
// complete pair equal to the key without regard to letter case.
int ScannedName(const CNameList& list, const std::string& key) {
  for (int i = 0; i + 1 < list.Count(); i += 2) {
    const std::string slot = list.GetName(i);
    if (slot.empty() || slot.size() != key.size()) continue;
    bool same = true;
    for (size_t j = 0; j < slot.size() && same; ++j) {
      const auto x = static_cast<unsigned char>(slot[j]), y = static_cast<unsigned char>(key[j]);
      if ((x >= 0x81 && x <= 0x9F) || (x >= 0xE0 && x <= 0xFC)) {
        same = x == y && (j + 1 >= slot.size() || slot[j + 1] == key[j + 1]);
        ++j;
      } else {
        same = std::tolower(x) == std::tolower(y);
      }
    }
    if (same) return i;
  }
  return -1;
}

TEST_F(NameList, SearchNameKeepsTheFirstOfKeysThatDifferInLetterCaseOnly) {
  CNameList list;
  auto load = [&list](const std::string& bytes) { return list.LoadBytes(bytes.data(), bytes.size(), 0); };
  // Slots 0-10: the same key three times in other cases, an empty key (slot
  // 4), a value that looks like a key, and a last key without its value.
  ASSERT_EQ(load("frameTime,50,FRAMETIME,40,,7,frametime,30,Key,frameTime,x"), 1);
  ASSERT_EQ(list.Count(), 11);
  EXPECT_EQ(list.SearchName("frametime"), 0);
  EXPECT_EQ(list.SearchName("FrameTime"), 0);
  EXPECT_EQ(list.SearchName("frameTim"), -1);
  EXPECT_EQ(list.SearchName("frameTimeX"), -1);
  EXPECT_EQ(list.SearchName("key"), 8);
  EXPECT_EQ(list.SearchName("x"), -1);  // the last key has no value
  // A second load completes that pair and appends more: the lookups follow.
  ASSERT_EQ(load(" 9 X 1"), 1);
  EXPECT_EQ(list.SearchName("x"), 10);
  EXPECT_EQ(list.SearchName("X"), 10);
  EXPECT_EQ(list.SearchName("frametime"), 0);
  list.ReleaseWork();
  EXPECT_EQ(list.SearchName("frametime"), -1);
  ASSERT_EQ(load("a 2 FRAMETIME 1"), 1);
  EXPECT_EQ(list.SearchName("frametime"), 2);
}

TEST_F(NameList, SearchNameFindsWhatTheScanOfThePairsFinds) {
  // Tokens that differ in letter case, in a trail byte that looks like a
  // letter (ア 0x83 0x41, ヂ 0x83 0x61), in length, and empty ones; long ones
  // with every capital and the signs beside the letters, and with a
  // double-byte character among eight letters.
  const std::vector<std::string> words = {"a", "A", "ab", "aB", "AB", "b", "\x83\x41", "\x83\x61", "\x83\x41" "b",
                                          "\x83\x41" "B", "\x83\x61" "b", "", "key1", "KEY1", "key10",
                                          "@[`{ABCDEFGHIJKLMNOPQRSTUVWXYZ__", "@[`{abcdefghijklmnopqrstuvwxyz__",
                                          "`{@[abcdefghijklmnopqrstuvwxyz__", "menuPart\x83\x41" "Click",
                                          "MENUPART\x83\x41" "CLICK", "menupart\x83\x61" "click"};
  std::mt19937 random(34);
  for (int round = 0; round < 300; ++round) {
    CNameList list(16);
    for (int load = 0; load < 1 + round % 3; ++load) {
      std::string bytes;
      const int n = static_cast<int>(random() % 40);
      for (int t = 0; t < n; ++t) bytes += words[random() % words.size()] + ",";
      list.LoadBytes(bytes.data(), bytes.size(), 0);
      for (const std::string& key : words) ASSERT_EQ(list.SearchName(key.c_str()), ScannedName(list, key)) << bytes;
    }
  }
  // A long list of copies: each key is found at its first copy.
  CNameList copies(2000 * 100 + 1);
  std::string copy, all;
  for (int k = 0; k < 50; ++k) copy += "part" + std::to_string(k) + "PrintX " + std::to_string(k) + "\r\n";
  for (int c = 0; c < 2000; ++c) all += copy;
  ASSERT_EQ(copies.LoadBytes(all.data(), all.size(), 0), 1);
  ASSERT_EQ(copies.Count(), 2000 * 100);
  for (int k = 0; k < 50; ++k) EXPECT_EQ(copies.SearchName(("PART" + std::to_string(k) + "printx").c_str()), 2 * k);
  EXPECT_EQ(copies.SearchName("part50PrintX"), -1);
}

TEST_F(NameList, EveryKeyOfALargeListIsFoundAtItsPairThroughTheIndex) {
  // 20,000 pairs (about half a megabyte) read into a list of the default size,
  // each key read once in another letter case, and as many keys the list does
  // not hold. Each lookup compares a few keys: a scan of the pairs would
  // compare every key before the match, 20,000 on average. How the lookups
  // scale in time is measured by bench_setup_list.
  constexpr int kPairs = 20000;
  std::string bytes;
  for (int k = 0; k < kPairs; ++k) bytes += "menu" + std::to_string(k) + "ClickSound " + std::to_string(k) + "\r\n";
  CNameList list;
  ASSERT_EQ(list.LoadBytes(bytes.data(), bytes.size(), 0), 1);
  ASSERT_EQ(list.Count(), 2 * kPairs);
  EXPECT_LE(list.Capacity(), 2 * list.Count());
  const int64_t before = list.KeyComparisons();
  for (int read = 0; read < kPairs; ++read) {
    const std::string key = "MENU" + std::to_string(read) + "clicksound";
    ASSERT_EQ(list.SearchName(key.c_str()), 2 * read);
    ASSERT_STREQ(list.GetName(2 * read + 1), std::to_string(read).c_str());
    ASSERT_EQ(list.SearchName((key + "Off").c_str()), -1);
    ASSERT_LE(list.KeyComparisons() - before, 8 * (read + 1) + 64) << "after " << read + 1 << " pairs of reads";
  }
  EXPECT_GE(list.KeyComparisons() - before, kPairs);  // every hit compares its key at least once
}

TEST_F(NameList, KeysChosenToMeetInTheIndexUnderOneHashKeySpreadUnderTheListsOwn) {
  // 2,000 keys whose hashes under a known key have their low 12 bits below
  // 64: in an index of up to 4,096 entries under that key they all start in
  // one window of 64 entries, and each key probes past those placed before
  // it. The lists' index is keyed by the process's key, which a game folder
  // cannot know: under another key the same keys are placed and read in a few
  // probes each.
  constexpr int kPairs = 2000;
  const SHashKey known{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull}, other{0x5EED, 0xC0FFEE};
  const std::vector<std::string> keys = tools::NamesInOneWindow(
      kPairs, 4095, 64, [](uint64_t k) { return "menu" + std::to_string(k) + "ClickSound"; },
      [&known](const std::string& key) { return Cp932NoCaseHash(key, known); });
  std::string bytes;
  for (int i = 0; i < kPairs; ++i) bytes += keys[i] + " " + std::to_string(i) + "\r\n";
  // The probes of the index's building and of reading every key (in capitals) once.
  auto probes = [&](const SHashKey& processKey) -> int64_t {
    CKeyedHash::SetProcessKey(processKey);
    CNameList list;
    EXPECT_EQ(list.LoadBytes(bytes.data(), bytes.size(), 0), 1);
    for (int i = 0; i < kPairs; ++i) {
      EXPECT_EQ(list.SearchName(Cp932AsciiLower(keys[i]).c_str()), 2 * i) << keys[i];
      EXPECT_EQ(list.SearchName((keys[i] + "Off").c_str()), -1);
    }
    return list.IndexProbes();
  };
  EXPECT_GT(probes(known), int64_t{kPairs} * kPairs / 8);  // the keys do meet under the key they were chosen for
  EXPECT_LE(probes(other), 8 * kPairs);
}

TEST_F(NameList, LoadsGrowTheListGeometrically) {
  // Tokens appended one load at a time to a list of the default size. Every
  // growth makes a new slot table and copies the old one into it, so the slots
  // of all the tables the growths made, added up, are the work of the loads:
  // within a small factor of the tokens stored, where growing by a fixed step
  // would make it grow with the square of the tokens.
  constexpr int kTokens = 50000;
  CNameList oneByOne;
  int growths = 0;
  int capacity = oneByOne.Capacity();
  int64_t allocated = 0;
  std::string all;
  for (int i = 0; i < kTokens; ++i) {
    const std::string token = "t" + std::to_string(i) + "\n";
    all += token;
    ASSERT_EQ(oneByOne.LoadBytes(token.data(), token.size(), 0), 1);
    if (oneByOne.Capacity() != capacity) {
      capacity = oneByOne.Capacity();
      allocated += capacity;
      ++growths;
    }
    ASSERT_LE(allocated, 4 * (i + 1) + 2 * CNameList::kDefaultCapacity) << "after " << i + 1 << " tokens";
  }
  ASSERT_EQ(oneByOne.Count(), kTokens);
  EXPECT_LE(growths, 8);  // 1,000 slots doubled six times hold 50,000
  EXPECT_LE(oneByOne.Capacity(), 2 * kTokens);

  // One load of the same tokens stores the same, and so does one that a
  // token too long for a slot ends.
  CNameList oneLoad;
  ASSERT_EQ(oneLoad.LoadBytes(all.data(), all.size(), 0), 1);
  EXPECT_EQ(TokensOf(oneLoad), TokensOf(oneByOne));
  EXPECT_LE(oneLoad.Capacity(), 2 * kTokens);
  EXPECT_EQ(oneLoad.GetName(kTokens), nullptr);
  EXPECT_TRUE(Boxes().empty());
  CNameList cut;
  const std::string ended = all + std::string(CNameList::kSlotSize, 'x') + " more";
  ASSERT_EQ(cut.LoadBytes(ended.data(), ended.size(), 0), 1);
  EXPECT_EQ(TokensOf(cut), TokensOf(oneByOne));
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(NameList, AListHoldsAFewBytesATokenBeyondItsFile) {
  // Lists of two-byte and of 100-byte tokens, one a line, and of two-byte
  // tokens padded with blanks to 16 bytes a line, plain and scrambled, read
  // from their files into lists of the default size. After the load the list
  // holds its texts and its slot table, and at its peak also the file's bytes
  // read and the slot table of 1,000 slots outgrown: both within the file's
  // size and 16 bytes a token. With the key index that the first lookup builds,
  // within the file's size and 32 bytes a token. (A fixed slot of 128 bytes a
  // token is over every bound.) What the process holds from the heap is
  // measured by bench_name_list_memory.
  struct {
    size_t length, padding;
    int tokens;
  } cases[] = {{2, 0, 200000}, {100, 0, 20000}, {2, 13, 50000}};
  for (const auto& c : cases) {
    std::string bytes;
    for (int t = 0; t < c.tokens; ++t) {
      std::string token = std::to_string(t % 1000);
      token.resize(c.length, 'x');
      bytes += token + std::string(c.padding, ' ') + "\n";
    }
    std::vector<uint8_t> scrambled(bytes.begin(), bytes.end());
    ScrambleListBytes(scrambled.data(), scrambled.size());
    folder.Write("list.xtx", bytes);
    folder.Write("list.fxf", scrambled);
    for (const int isScrambled : {0, 1}) {
      CNameList list;
      ASSERT_EQ(list.LoadFile(isScrambled ? "list.fxf" : "list.xtx", isScrambled, 0), 1);
      ASSERT_EQ(list.Count(), c.tokens);
      const std::string last = bytes.substr(bytes.size() - c.length - c.padding - 1, c.length);
      ASSERT_EQ(std::string(list.GetName(c.tokens - 1)), last);
      const size_t file = bytes.size(), tokens = static_cast<size_t>(c.tokens);
      EXPECT_LE(list.BytesHeld(), file + 16 * tokens) << c.length << " " << isScrambled;
      EXPECT_LE(list.PeakBytesHeld(), file + 16 * tokens) << c.length << " " << isScrambled;
      EXPECT_EQ(list.SearchName(list.GetName(0)), 0);
      EXPECT_LE(list.BytesHeld(), file + 32 * tokens) << c.length << " " << isScrambled;
      EXPECT_LE(list.PeakBytesHeld(), file + 32 * tokens) << c.length << " " << isScrambled;
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NameList, TextsStayWhereTheyAreWhileLaterLoadsGrowTheList) {
  // A setup list hands out its values as pointers into the list, valid while
  // the list lives: loads that append to it, growing it, leave them in place.
  CNameList list(2);
  ASSERT_EQ(list.LoadBytes("key value", 9, 0), 1);
  const char* key = list.GetName(0);
  const char* value = list.GetName(1);
  const std::string more = NumberedTokens(10000);
  for (int load = 0; load < 3; ++load) ASSERT_EQ(list.LoadBytes(more.data(), more.size(), 0), 1);
  ASSERT_EQ(list.Count(), 2 + 3 * 10000);
  EXPECT_EQ(list.GetName(0), key);
  EXPECT_EQ(list.GetName(list.SearchName("KEY") + 1), value);
  EXPECT_STREQ(key, "key");
  EXPECT_STREQ(value, "value");
}

TEST_F(NameList, ShortMemoryGrowsTheListBySmallerStepsThenStopsTheLoadWithTheBox) {
  // Slot tables of more than 44,000 slots fail, as under a memory limit. A
  // default list loading 60,000 tokens, in one load and a token a load, doubles
  // to 32,000 slots, then grows by a quarter to 40,000 and by a sixteenth to
  // 42,500, where the smallest growth fails: the load keeps the tokens that fit
  // and shows the out-of-memory box. The copies of all the growths stay within
  // a small factor of the slots, where 100-slot steps past 32,000 would copy
  // the list a hundred times over.
  constexpr int kTokens = 60000;
  const std::string all = NumberedTokens(kTokens);
  CNameList::SetAllocationLimit(size_t{44000} * CNameList::kSlotBytes);
  for (const bool aTokenALoad : {false, true}) {
    CNameList list;
    if (aTokenALoad) {
      for (int i = 0; i < kTokens && Boxes().empty(); ++i) {
        const std::string token = "t" + std::to_string(i) + "\n";
        ASSERT_EQ(list.LoadBytes(token.data(), token.size(), 0), 1);
      }
    } else {
      ASSERT_EQ(list.LoadBytes(all.data(), all.size(), 0), 1);
    }
    EXPECT_EQ(list.Capacity(), 42500) << aTokenALoad;
    EXPECT_EQ(list.Count(), 42500) << aTokenALoad;
    EXPECT_LE(list.SlotsCopied(), 3 * list.Count()) << aTokenALoad;
    EXPECT_STREQ(list.GetName(list.Count() - 1), "t42499");
    ASSERT_EQ(Boxes().size(), 1u) << aTokenALoad;
    EXPECT_EQ(Boxes()[0].text, FixedText(EFixedText::kOutOfMemory));
    EXPECT_EQ(Boxes()[0].caption, "ERROR");
    folder.host.messageBoxes.Clear();
  }

  // Texts: a list whose slots were all made before the memory ran short finds
  // room for its texts in ever smaller blocks of at most 16 kB, down to a
  // sixteenth of the texts held; past 256 kB of texts (about 41,000 tokens)
  // even that fails, and the load keeps the tokens that fit, with the box.
  CNameList::SetAllocationLimit(CNameList::kNoAllocationLimit);
  CNameList made(kTokens + 1);
  CNameList::SetAllocationLimit(16 * 1024);
  ASSERT_EQ(made.LoadBytes(all.data(), all.size(), 0), 1);
  EXPECT_EQ(made.Capacity(), kTokens + 1);
  EXPECT_GT(made.Count(), 38000);
  EXPECT_LT(made.Count(), 44000);
  EXPECT_EQ(made.GetName(made.Count() - 1), "t" + std::to_string(made.Count() - 1));
  EXPECT_STREQ(made.GetName(0), "t0");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, FixedText(EFixedText::kOutOfMemory));
}

TEST_F(NameList, ARequestToEndTheProgramStopsALongLoad) {
  // With the program asked to end (SIGTERM), a long list stops loading at
  // the first look, after kClosePollTokens tokens, keeping them; a list
  // shorter than that is read whole, so the program's end reads its small
  // lists as ever. A new game, with no request, reads the long list whole.
  constexpr int kLong = 100000, kShort = CNameList::kClosePollTokens - 1;
  const std::string longList = NumberedTokens(kLong), shortList = NumberedTokens(kShort);
  RequestClose();
  CNameList stopped, whole;
  EXPECT_EQ(stopped.LoadBytes(longList.data(), longList.size(), 0), 1);
  EXPECT_EQ(stopped.Count(), CNameList::kClosePollTokens);
  EXPECT_STREQ(stopped.GetName(stopped.Count() - 1), ("t" + std::to_string(stopped.Count() - 1)).c_str());
  EXPECT_LE(stopped.Capacity(), 2 * CNameList::kClosePollTokens);
  EXPECT_EQ(whole.LoadBytes(shortList.data(), shortList.size(), 0), 1);
  EXPECT_EQ(whole.Count(), kShort);
  EXPECT_TRUE(Boxes().empty());

  ClearCloseRequest();
  CNameList again;
  EXPECT_EQ(again.LoadBytes(longList.data(), longList.size(), 0), 1);
  EXPECT_EQ(again.Count(), kLong);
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

TEST_F(NameList, GrowsByAtLeastHundredSlotsAndStopsStoringWhenGrowthFails) {
  const std::string many = NumberedTokens(150);

  // A load makes room for all its tokens, and one slot more, at once.
  CNameList grows(1);
  ASSERT_EQ(Load(grows, many), 1);
  EXPECT_EQ(grows.Count(), 150);
  EXPECT_EQ(grows.Capacity(), 151);

  // A load that would pass the slot limit grows token by token, by 100 slots
  // and then doubling, the last growth cut to reach the limit. Growth stops
  // there: the list keeps its capacity, and the tokens that fit stay (the
  // sanitizers catch any write past the last slot). A token left out shows
  // the out-of-memory box.
  struct {
    int limit;
    int stored;
    size_t boxes;
  } limits[] = {{101, 101, 1}, {150, 150, 0}, {120, 120, 1}};
  for (const auto& c : limits) {
    folder.host.messageBoxes.Clear();
    CNameList::SetSlotLimit(c.limit);
    CNameList full(1);
    EXPECT_EQ(Load(full, many), 1);
    EXPECT_EQ(full.Count(), c.stored) << c.limit;
    EXPECT_EQ(full.Capacity(), c.stored) << c.limit;
    EXPECT_EQ(full.GetName(c.stored - 1), "t" + std::to_string(c.stored - 1)) << c.limit;
    EXPECT_EQ(full.ExpandWork(1), 0);
    ASSERT_EQ(Boxes().size(), c.boxes) << c.limit;
    for (const SRecordedMessageBox& box : Boxes()) EXPECT_EQ(box.text, FixedText(EFixedText::kOutOfMemory));
  }
  CNameList::SetSlotLimit(CNameList::kDefaultSlotLimit);
  folder.host.messageBoxes.Clear();

  // A released list starts again from nothing.
  CNameList full(1);
  full.ReleaseWork();
  EXPECT_EQ(full.Count(), 0);
  EXPECT_EQ(full.Capacity(), 0);
  ASSERT_EQ(Load(full, " \r\n"), 1);
  EXPECT_EQ(full.Capacity(), 0);  // no tokens: no growth
  ASSERT_EQ(Load(full, "a b"), 1);
  EXPECT_EQ(TokensOf(full), (Tokens{"a", "b"}));
  EXPECT_EQ(full.Capacity(), CNameList::kGrowStep);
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
