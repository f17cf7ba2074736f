#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/FixedTexts.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "data/CSceneList.h"
#include "lib/SceneTableWriter.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using tools::SSceneCharacter;

std::vector<uint8_t> Words(const std::vector<int32_t>& words) {
  std::vector<uint8_t> bytes(words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i) WriteLE32(bytes.data() + 4 * i, words[i]);
  return bytes;
}

// Two characters: the first with a marked scene, a scene without film bits and
// a plain one; the second with one scene.
const std::vector<SSceneCharacter> kTwoCharacters = {
    {{-3, {1, 2}}, {4, {0, -2}}, {5, {3}}},
    {{6, {1}}},
};

TEST(SceneList, LoadsTheWrittenTable) {
  CTempGameFolder folder;
  folder.Write("spt/scene.dat", tools::SceneTableBytes(kTwoCharacters));
  CSceneList list;
  EXPECT_EQ(list.Load(), 1);
  EXPECT_TRUE(list.Problem().empty());
  EXPECT_EQ(list.Size(), 4 * (2 + 1 + 4 + 4 + 3 + 1 + 3));
  ASSERT_EQ(list.CharaCount(), 2);
  EXPECT_EQ(list.SceneCount(0), 3);
  EXPECT_EQ(list.SceneCount(1), 1);
  EXPECT_EQ(list.NegativeCount(0), 1);
  EXPECT_EQ(list.NegativeCount(1), 0);
  EXPECT_EQ(list.ScriptNumber(0, 0), -3);
  EXPECT_EQ(list.EntryCount(0, 0), 2);
  EXPECT_EQ(list.Entry(0, 0, 1), 2);
  EXPECT_EQ(list.Entry(0, 1, 1), -2);
  EXPECT_EQ(list.ScriptNumber(1, 0), 6);
  // Out of range: no record, counts 0.
  for (auto [c, s] : {std::pair{-1, 0}, {2, 0}, {0, 3}, {0, -1}}) EXPECT_EQ(list.Record(c, s), nullptr) << c << s;
  EXPECT_EQ(list.SceneCount(-1), 0);
  EXPECT_EQ(list.Entry(0, 0, 2), 0);
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
}

TEST(SceneList, MissingFileGivesTheOneSceneDefaultAndItsBox) {
  CTempGameFolder folder;
  CSceneList list;
  EXPECT_EQ(list.Load(), 0);
  EXPECT_EQ(list.IsLoaded(), 0);
  ASSERT_EQ(list.CharaCount(), 1);
  EXPECT_EQ(list.SceneCount(0), 1);
  EXPECT_EQ(list.ScriptNumber(0, 0), 2);
  EXPECT_EQ(list.EntryCount(0, 0), 1);
  EXPECT_EQ(list.Entry(0, 0, 0), 1);
  const auto& boxes = folder.host.messageBoxes.Shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, FixedText(EFixedText::kSceneTableNotFound));
  EXPECT_EQ(boxes[0].caption, "ERROR");
}

TEST(SceneList, DamagedTablesKeepOnlyTheWholeRecordsBeforeTheDamage) {
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool sound;
    std::vector<int32_t> sceneCounts;  // per character kept
  } cases[] = {
      {"empty file", {}, false, {}},
      {"three bytes", {12, 0, 0}, false, {}},
      {"size word only", Words({4}), false, {}},
      {"negative character count", Words({12, -5, 0}), false, {}},
      {"huge character count", Words({16, 0x7FFFFFFF, 0, 0}), false, {0, 0}},
      {"negative scene count", Words({24, 2, 1, 7, 0, -1}), false, {1}},
      {"huge scene count", Words({28, 1, 0x7FFFFFFF, 7, 1, 1, 9}), false, {1}},
      {"entry count past the end", Words({32, 1, 2, 7, 1, 1, 8, 50}), false, {1}},
      {"negative entry count", Words({32, 1, 2, 7, 1, 1, 8, -3}), false, {1}},
      // The size word says more than the file holds: only the file is read.
      {"size word past the file", Words({4000, 1, 1, 7, 1, 1}), false, {1}},
      // A size word below 4 reads the whole (short) file.
      {"size word zero", Words({0, 1, 1, 7, 1, 1}), true, {1}},
      // Words past a smaller size word are not part of the table.
      {"size word short of the file", Words({20, 1, 2, 7, 0, 8, 1, 1}), false, {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSceneList list;
    EXPECT_EQ(list.Parse(c.bytes.data(), c.bytes.size()), c.sound ? 1 : 0);
    EXPECT_EQ(list.Problem().empty(), c.sound);
    ASSERT_EQ(list.CharaCount(), static_cast<int32_t>(c.sceneCounts.size()));
    for (int32_t ch = 0; ch < list.CharaCount(); ++ch) {
      EXPECT_EQ(list.SceneCount(ch), c.sceneCounts[static_cast<size_t>(ch)]);
      for (int32_t s = 0; s < list.SceneCount(ch); ++s) {
        const int32_t* r = list.Record(ch, s);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r[0], 7);
      }
    }
  }
}

TEST(SceneList, DamagedFileLoadsWithoutABox) {
  CTempGameFolder folder;
  folder.Write("spt/scene.dat", Words({4000, 3, 1, 7, 1, 1}));
  CSceneList list;
  EXPECT_EQ(list.Load(), 1);
  EXPECT_EQ(list.CharaCount(), 1);
  EXPECT_EQ(list.Size(), 24);
  EXPECT_FALSE(list.Problem().empty());
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
}

TEST(CompletionPercent, FollowsTheRoundingRule) {
  struct {
    int64_t seen, total;
    int32_t percent;
  } cases[] = {
      {0, 300, 0}, {1, 300, 1}, {299, 300, 99}, {300, 300, 100}, {150, 300, 50},
      {0, 0, 0},  {1, 0, 100},  {-4, 10, 0},    {2, 3, 66},
  };
  for (const auto& c : cases) EXPECT_EQ(CompletionPercent(c.seen, c.total), c.percent) << c.seen << "/" << c.total;
}

class SceneCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    systemFile_.SetFlagSizes(64, 20, 20);
    const auto bytes = tools::SceneTableBytes(kTwoCharacters);
    list_.Parse(bytes.data(), bytes.size());
    completion_.Init(&systemFile_, &list_);
  }
  CTempGameFolder folder_;
  CCommonSystemFile systemFile_{"sysfile2"};
  CSceneList list_;
  CSceneCompletion completion_;
};

TEST_F(SceneCompletion, SeenNeedsEveryFilmBitOfTheScene) {
  EXPECT_EQ(completion_.CharaCount(), 2);
  // Nothing set: only the scene without film bits counts as seen, and a
  // character past the table has nothing unseen.
  EXPECT_EQ(completion_.IsSeen(0, 0), 0);
  EXPECT_EQ(completion_.IsSeen(0, 1), 1);
  EXPECT_EQ(completion_.IsSeen(2, 0), 1);
  // The marked scene's row is its script number without the mark.
  systemFile_.SetFilmFlag(3, 0);
  EXPECT_EQ(completion_.IsSeen(0, 0), 0);
  systemFile_.SetFilmFlag(3, 1);
  EXPECT_EQ(completion_.IsSeen(0, 0), 1);
  // Out of range numbers are not seen.
  for (auto [c, s] : {std::pair{-1, 0}, {0, 3}, {0, -1}, {1, 1}}) EXPECT_EQ(completion_.IsSeen(c, s), 0) << c << s;
  // Without a table nothing is seen.
  CSceneCompletion empty;
  empty.Init(&systemFile_, nullptr);
  EXPECT_EQ(empty.IsSeen(0, 0), 0);
  EXPECT_EQ(empty.GetTotalPercent(), 0);
  EXPECT_EQ(empty.GetCharaPercent(0), 0);
}

TEST_F(SceneCompletion, PercentagesCountSeenScenes) {
  // One of three scenes of character 0 (the one without film bits): 33 %, and
  // the remainder of 100 / 3 in the high word.
  EXPECT_EQ(completion_.GetCharaPercent(0), 1 << 16 | 33);
  EXPECT_EQ(completion_.GetCharaPercent(1), 0);
  EXPECT_EQ(completion_.GetCharaPercent(5), 0);
  EXPECT_EQ(completion_.GetTotalPercent(), 25);
  systemFile_.SetFilmFlag(6, 0);
  EXPECT_EQ(completion_.GetCharaPercent(1), 100);
  EXPECT_EQ(completion_.GetTotalPercent(), 50);
}

TEST_F(SceneCompletion, MarkAllSeenSetsTheFilmBitOfEveryPositiveEntry) {
  completion_.MarkAllSeen();
  EXPECT_EQ(completion_.GetTotalPercent(), 100);
  struct {
    int script, film, set;
  } bits[] = {{3, 0, 1}, {3, 1, 1}, {5, 2, 1}, {6, 0, 1}, {4, 0, 0}, {4, 1, 0}, {5, 0, 0}, {3, 2, 0}};
  for (const auto& b : bits) EXPECT_EQ(systemFile_.CheckFilmFlag(b.script, b.film), b.set) << b.script << b.film;
}

TEST_F(SceneCompletion, ManyScenesFollowTheRule) {
  // 300 scenes of one character, scene i on script 1 film i.
  std::vector<SSceneCharacter> one(1);
  for (int32_t i = 0; i < 300; ++i) one[0].push_back({1, {i + 1}});
  systemFile_.SetFlagSizes(2, 20, 20);  // 65536 films per script
  const auto bytes = tools::SceneTableBytes(one);
  CSceneList list;
  ASSERT_EQ(list.Parse(bytes.data(), bytes.size()), 1);
  CSceneCompletion completion;
  completion.Init(&systemFile_, &list);
  struct {
    int seen, percent, remainder;
  } steps[] = {{1, 1, 100}, {299, 99, 200}, {300, 100, 0}};
  int set = 0;
  for (const auto& step : steps) {
    for (; set < step.seen; ++set) systemFile_.SetFilmFlag(1, set);
    EXPECT_EQ(completion.GetTotalPercent(), step.percent) << step.seen;
    EXPECT_EQ(completion.GetCharaPercent(0) & 0xFFFF, step.percent) << step.seen;
    EXPECT_EQ(completion.GetCharaPercent(0) >> 16, step.remainder) << step.seen;
  }
}

}  // namespace
}  // namespace tsumugi
