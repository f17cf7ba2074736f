#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CStartUp.h"
#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "core/CGame.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "data/CHolidayList.h"
#include "data/CNameList.h"
#include "data/CResultData.h"
#include "data/CSceneCompletion.h"
#include "data/CSceneList.h"
#include "data/CSceneVoiceList.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "lib/DemoTables.h"
#include "lib/SceneTableWriter.h"
#include "lib/ToolFiles.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

// --- scene voices ----------------------------------------------------------------------

TEST(SceneVoiceList, IndexesGroupsEntriesAndFlags) {
  CTempGameFolder folder;
  folder.Write("zuq/sceneVoice.xtx", "[ @ #3 @ [ @");
  CSceneVoiceList list;
  EXPECT_EQ(list.Load(), 1);
  ASSERT_EQ(list.GroupCount(), 2);
  EXPECT_EQ(list.EntryCount(), 3);
  EXPECT_EQ(list.GroupFirstEntry(0), 0);
  EXPECT_EQ(list.GroupFirstEntry(1), 2);
  EXPECT_EQ(list.GroupFirstEntry(2), 3);
  EXPECT_EQ(list.GroupEntryCount(0), 2);
  EXPECT_EQ(list.GroupEntryCount(1), 1);
  EXPECT_EQ(list.EntryFlags(0), 1 << 3);
  EXPECT_EQ(list.EntryFlags(1), 0);
  const int32_t lines[] = {1, 3, 5, 7};
  for (int e = 0; e < 4; ++e) EXPECT_EQ(list.EntryLine(e), lines[e]) << e;
  ASSERT_NE(list.List(), nullptr);
  EXPECT_EQ(list.List()->Count(), 6);
}

TEST(SceneVoiceList, FlagTokensAndLimits) {
  CTempGameFolder folder;
  // A '#' before the first entry and bit numbers outside 0-31 change nothing;
  // tokens of other kinds stay for the readers.
  folder.Write("zuq/sceneVoice.xtx", "#4 [ @thumb voice text #0 #31 #32 #-1 # @b #7x");
  CSceneVoiceList list;
  list.Load();
  ASSERT_EQ(list.EntryCount(), 2);
  EXPECT_EQ(list.EntryFlags(0), static_cast<int32_t>(1u << 31 | 1u << 0 | 1u << 0));
  EXPECT_EQ(list.EntryFlags(1), 1 << 7);
  EXPECT_EQ(list.EntryLine(0), 2);
  EXPECT_EQ(list.EntryLine(2), 13);  // the token count + 1
  EXPECT_EQ(list.EntryFlags(2), 0);
  EXPECT_EQ(list.GroupEntryCount(5), 0);

  // Past 99 groups and 999 entries nothing more is indexed, and the flags of a
  // dropped entry do not reach the entry before it.
  std::string many;
  for (int g = 0; g < 101; ++g) many += g < 99 ? "[ @e #1\n" : "[ @e #4\n";
  folder.Write("zuq/sceneVoice.xtx", many);
  list.Load();
  EXPECT_EQ(list.GroupCount(), 99);
  EXPECT_EQ(list.EntryCount(), 99);
  EXPECT_EQ(list.GroupEntryCount(98), 1);
  EXPECT_EQ(list.EntryFlags(98), 2);
  std::string entries = "[";
  for (int e = 0; e < 1001; ++e) entries += e < 999 ? " @e" : " @e #5";
  folder.Write("zuq/sceneVoice.xtx", entries);
  list.Load();
  EXPECT_EQ(list.EntryCount(), 999);
  EXPECT_EQ(list.GroupEntryCount(0), 999);
  EXPECT_EQ(list.EntryFlags(998), 0);
  EXPECT_EQ(list.EntryLine(999), list.List()->Count() + 1);
}

TEST(SceneVoiceList, MissingFileGivesAnEmptyIndex) {
  CTempGameFolder folder;
  CSceneVoiceList list;
  EXPECT_EQ(list.Load(), 0);
  EXPECT_EQ(list.GroupCount(), 0);
  EXPECT_EQ(list.EntryCount(), 0);
  EXPECT_EQ(list.EntryLine(0), 1);
  EXPECT_EQ(folder.host.messageBoxes.Shown().size(), 1u);
}

// --- holidays ---------------------------------------------------------------------------

TEST(HolidayList, ReadsWholeTriples) {
  CTempGameFolder folder;
  folder.Write("zuq/saijitsu.xtx", "2026 1 1\n2026 5 5\n2027\n");
  CHolidayList list;
  EXPECT_EQ(list.Load(), 2);
  EXPECT_EQ(list.Value(3), 2026);
  EXPECT_EQ(list.Value(5), 5);
  EXPECT_EQ(list.Value(6), 0);
  EXPECT_EQ(list.IsHoliday(2026, 5, 5), 1);
  EXPECT_EQ(list.IsHoliday(2026, 1, 5), 0);
  EXPECT_EQ(list.IsHoliday(2027, 0, 0), 0);
  list.Release();
  EXPECT_EQ(list.TripleCount(), 0);
  EXPECT_EQ(list.IsHoliday(2026, 5, 5), 0);
}

// --- results ----------------------------------------------------------------------------

class ResultData : public ::testing::Test {
 protected:
  void SetUp() override { folder_.MakeFolder("sav"); }
  std::string Values(const std::vector<int32_t>& values) {
    std::string bytes(values.size() * 4, '\0');
    for (size_t i = 0; i < values.size(); ++i) WriteLE32(reinterpret_cast<uint8_t*>(&bytes[4 * i]), values[i]);
    return bytes;
  }
  int32_t SavedValue(int i) {
    const std::string bytes = folder_.Read("sav/result.sav");
    return ReadLE32(reinterpret_cast<const uint8_t*>(bytes.data() + 4 * i));
  }
  CTempGameFolder folder_;
};

TEST_F(ResultData, SetAndGetStayInsideTheTable) {
  CResultData results;
  EXPECT_EQ(results.Get(0), 0);  // before Load
  results.Load();
  for (int32_t index : {-1, 1024, 5000}) {
    results.Set(index, 9);
    EXPECT_EQ(results.Get(index), 0) << index;
  }
  results.Set(0, 4);
  results.Set(1023, -7);
  EXPECT_EQ(results.Get(0), 4);
  EXPECT_EQ(results.Get(1023), -7);
}

TEST_F(ResultData, SavesAndLoadsBackWithTheDefaultReadOnly) {
  // Only the default exists: it is read, and never written.
  std::vector<int32_t> shipped(1024, 0);
  shipped[3] = 1;
  shipped[1023] = 2;
  folder_.Write("sav/result.org", Values(shipped));
  {
    CResultData results;
    results.Load();
    EXPECT_EQ(results.IsChanged(), 0);
    EXPECT_EQ(results.Get(3), 1);
    EXPECT_EQ(results.Get(1023), 2);
    results.Set(10, 77);
    results.Release();  // changed: saved
  }
  EXPECT_EQ(folder_.Read("sav/result.org"), Values(shipped));
  ASSERT_EQ(folder_.Read("sav/result.sav").size(), 4096u);
  EXPECT_EQ(SavedValue(3), 1);
  EXPECT_EQ(SavedValue(10), 77);
  // The saved file now comes first.
  CResultData again;
  again.Load();
  EXPECT_EQ(again.Get(10), 77);
  EXPECT_EQ(again.Path(), "sav\\result.sav");
  again.Release();  // unchanged: nothing written
  EXPECT_FALSE(folder_.Exists("sav/result.sav.tmp"));
}

TEST_F(ResultData, MissingOrShortFiles) {
  {
    // Neither file: all 0, and the zeros are written at release.
    CResultData results;
    results.Load();
    EXPECT_EQ(results.IsChanged(), 1);
    EXPECT_EQ(results.Get(5), 0);
    results.Release();
    EXPECT_EQ(folder_.Read("sav/result.sav"), std::string(4096, '\0'));
  }
  // A short file fills from its start; a broken last word is not read.
  folder_.Write("sav/result.sav", Values({8, 9}) + "\x01\x02");
  CResultData results;
  ::testing::internal::CaptureStderr();
  results.Load();
  EXPECT_THAT(::testing::internal::GetCapturedStderr(),
              ::testing::HasSubstr("result table sav\\result.sav is cut short (10 of 4096 bytes)"));
  EXPECT_EQ(results.Get(0), 8);
  EXPECT_EQ(results.Get(1), 9);
  EXPECT_EQ(results.Get(2), 0);
  EXPECT_EQ(results.IsChanged(), 0);
}

TEST_F(ResultData, FailedSaveKeepsTheOldFileAndTheChange) {
  std::vector<int32_t> old(1024, 5);
  folder_.Write("sav/result.sav", Values(old));
  CResultData results;
  results.Load();
  results.Set(0, 6);
  folder_.MakeFolder("sav/result.sav.tmp");  // the temporary file cannot be made
  EXPECT_EQ(results.Save(), 0);
  EXPECT_EQ(results.IsChanged(), 1);
  EXPECT_EQ(folder_.Read("sav/result.sav"), Values(old));
}

// --- the common pictures -------------------------------------------------------------------

TEST(CommonPictures, SamePictureByNumberUntilReleased) {
  CTempGameFolder folder;
  {
    CCommonPictureHolder holder;
    EXPECT_EQ(CommonPictureCount(), 0);
    CPicture* zero = GetCommonPicture(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(GetCommonPicture(0), zero);
    EXPECT_EQ(GetCommonPicture(200), zero);
    EXPECT_EQ(GetCommonPicture(-5), zero);
    CPicture* last = GetCommonPicture(199);
    EXPECT_NE(last, zero);
    EXPECT_EQ(GetCommonPicture(199), last);
    EXPECT_EQ(CommonPictureCount(), 2);
    // A picture handed out is filled by its user and stays so for the next one.
    ASSERT_EQ(last->Resize(4, 2), 1);
    EXPECT_EQ(GetCommonPicture(199)->width, 4);
  }
  // The holder's end freed them all (the leak check sees any left).
  EXPECT_EQ(CommonPictureCount(), 0);
  // A request without a holder makes a table; release frees it.
  GetCommonPicture(7);
  EXPECT_EQ(CommonPictureCount(), 1);
  ReleaseCommonPictures();
  EXPECT_EQ(CommonPictureCount(), 0);
  ReleaseCommonPictures();
}

// --- the game's operations over the tables ---------------------------------------------------

class CTableGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::config_;
  using CGameCallBack::dateVar_;
  using CGameCallBack::holidayVar_;
  using CGameCallBack::yearVar_;
};

class GameTables : public ::testing::Test {
 protected:
  void SetUp() override {
    savedCounts_ = StartUpCounts();
    systemFile_.SetFlagSizes(64, 20, 20);
  }
  void TearDown() override { StartUpCounts() = savedCounts_; }

  CTempGameFolder folder_;
  SStartUpCounts savedCounts_;
  CCommonSystemFile systemFile_{"sysfile2"};
  CTableGame game_{nullptr, nullptr, &systemFile_, 800, 600, 32};
};

TEST_F(GameTables, WeekdayOfTheYearVariable) {
  struct {
    int32_t year;  // -1: no year variable (2000)
    int32_t date;
    int weekday;
  } cases[] = {
      {2000, 101, 6}, {2026, 1217, 4}, {2024, 229, 4}, {-1, 229, 2}, {-1, 101, 6},  {2024, 301, 5},
      {1900, 101, 1}, {2100, 1231, 5}, {-1, 1231, 0}, {2026, 415, 3},
  };
  for (const auto& c : cases) {
    game_.yearVar_ = c.year < 0 ? -1 : 500;
    if (c.year >= 0) game_.SetVar(500, c.year);
    EXPECT_EQ(game_.GetWeekday(c.date), c.weekday) << c.year << " " << c.date;
  }
  // Any year and date give a weekday.
  game_.yearVar_ = 500;
  for (int32_t year : {INT32_MIN, -1, INT32_MAX}) {
    game_.SetVar(500, year);
    for (int32_t date : {INT32_MIN, -101, 0, 9999, INT32_MAX}) {
      const int w = game_.GetWeekday(date);
      EXPECT_TRUE(w >= 0 && w <= 6) << year << " " << date;
    }
  }
}

TEST_F(GameTables, HolidaysAreWeekendsAndListedDates) {
  folder_.Write("zuq/saijitsu.xtx", "2026 1 12\n2026 11 3\n");
  EXPECT_EQ(game_.IsHoliday(2026, 1, 12), 0);  // no table yet
  game_.config_.useSaijistu = 1;
  game_.CreateHolidayList();
  ASSERT_NE(game_.GetHolidayList(), nullptr);
  EXPECT_EQ(game_.IsHoliday(2026, 1, 12), 1);
  EXPECT_EQ(game_.IsHoliday(2025, 1, 12), 0);
  // The script's "holiday" variable: weekends and the listed dates.
  game_.yearVar_ = 500;
  game_.dateVar_ = 501;
  game_.holidayVar_ = 502;
  game_.SetVar(500, 2026);
  struct {
    int32_t date;
    int32_t holiday;
  } days[] = {{110, 1}, {111, 1}, {112, 1}, {113, 0}, {1103, 1}, {1104, 0}};
  for (const auto& d : days) {
    game_.SetVar(501, d.date);
    EXPECT_EQ(game_.GetSystemVar(502), d.holiday) << d.date;
  }
  game_.ReleaseHolidayList();
  EXPECT_EQ(game_.GetHolidayList(), nullptr);
  EXPECT_EQ(game_.IsHoliday(2026, 1, 12), 0);
  // Without "useSaijistu" no table is made.
  game_.config_.useSaijistu = 0;
  game_.CreateHolidayList();
  EXPECT_EQ(game_.GetHolidayList(), nullptr);
}

TEST_F(GameTables, CreationFollowsTheSettingsAndPercentsComeFromTheBits) {
  folder_.MakeFolder("sav");
  folder_.Write("spt/cglist01.xtx", "a b");
  folder_.Write("spt/scene.dat", tools::SceneTableBytes({{{1, {1}}, {1, {2}}}}));
  folder_.Write("zuq/sceneVoice.xtx", "[ @a @b");
  StartUpCounts().cgListCount = 1;
  EXPECT_EQ(game_.CGPercent(), 0);
  EXPECT_EQ(game_.ScenePercent(), 0);
  game_.CreateCommonPictureHolder();
  game_.CreateCGList();
  game_.CreateSceneTables();
  game_.CreateSceneVoiceList();
  game_.CreateResultData();  // "resultFlag" off: none
  ASSERT_NE(game_.GetCGList(), nullptr);
  ASSERT_NE(game_.GetSceneList(), nullptr);
  ASSERT_NE(game_.GetSceneCompletion(), nullptr);
  ASSERT_NE(game_.GetSceneVoiceList(), nullptr);
  EXPECT_EQ(game_.GetResultData(), nullptr);
  EXPECT_EQ(game_.GetSceneVoiceList()->EntryCount(), 2);
  EXPECT_EQ(game_.GetSceneCompletion()->CharaCount(), 1);
  systemFile_.SetCGFlag(0, 1);
  systemFile_.SetFilmFlag(1, 0);
  EXPECT_EQ(game_.CGPercent(), 50);
  EXPECT_EQ(game_.ScenePercent(), 50);
  GetCommonPicture(3);
  EXPECT_EQ(CommonPictureCount(), 1);
  game_.ReleaseCommonPictureHolder();
  EXPECT_EQ(CommonPictureCount(), 0);

  // "noSceneListFlag" leaves both scene objects out; "resultFlag" makes the
  // result table, whose change is saved when it is released.
  game_.config_.noSceneListFlag = 1;
  game_.config_.resultFlag = 1;
  game_.CreateSceneTables();
  game_.CreateResultData();
  EXPECT_EQ(game_.GetSceneList(), nullptr);
  EXPECT_EQ(game_.GetSceneCompletion(), nullptr);
  EXPECT_EQ(game_.ScenePercent(), 0);
  ASSERT_NE(game_.GetResultData(), nullptr);
  game_.GetResultData()->Set(2, 1);
  game_.ReleaseDataTables();
  EXPECT_EQ(game_.GetCGList(), nullptr);
  EXPECT_EQ(game_.GetSceneVoiceList(), nullptr);
  EXPECT_EQ(game_.GetResultData(), nullptr);
  EXPECT_EQ(folder_.Read("sav/result.sav").size(), 4096u);
  // Scripts off: no scene-voice list.
  game_.config_.noScriptFlag = 1;
  game_.CreateSceneVoiceList();
  EXPECT_EQ(game_.GetSceneVoiceList(), nullptr);
}

TEST_F(GameTables, TablesLeftAtTheEndAreFreedWithTheGame) {
  folder_.Write("spt/cglist01.xtx", "a");
  StartUpCounts().cgListCount = 1;
  auto game = std::make_unique<CTableGame>(nullptr, nullptr, &systemFile_, 800, 600, 32);
  game->CreateCommonPictureHolder();
  game->CreateCGList();
  game->CreateSceneTables();  // missing file: the default table and its box
  GetCommonPicture(1);
  game.reset();  // the leak check sees anything left
  EXPECT_EQ(CommonPictureCount(), 0);
}

// --- the demo's tables -------------------------------------------------------------------------

TEST(DemoTables, SceneTableAndListsAgree) {
  CTempGameFolder folder;
  std::string error;
  ASSERT_TRUE(tools::WriteDemoTables(folder.Path(), &error)) << error;
  // The demo's text lists as the build turns them into code page 932.
  for (const char* list :
       {"spt/project.xtx", "spt/cglist01.xtx", "spt/cglist02.xtx", "zuq/sceneVoice.xtx", "zuq/saijitsu.xtx"}) {
    auto bytes = tools::ReadWholeFile(std::string(TSUMUGI_SOURCE_DIR) + "/demo/game/" + list);
    ASSERT_TRUE(bytes) << list;
    auto cp932 = Utf8ToCp932(std::string(bytes->begin(), bytes->end()));
    ASSERT_TRUE(cp932) << list;
    folder.Write(list, *cp932);
  }
  CSceneList scenes;
  ASSERT_EQ(scenes.Load(), 1);
  EXPECT_TRUE(scenes.Problem().empty());
  ASSERT_EQ(scenes.CharaCount(), 1);
  ASSERT_EQ(scenes.SceneCount(0), 3);
  CNameList project;
  ASSERT_EQ(project.LoadFile("spt\\project.xtx", 0, 0), 1);
  // Every story script of the demo has its number there: a script called by
  // a name the list lacks would count as "sys" in the save slots and the read flags.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TSUMUGI_SOURCE_DIR) + "/demo/game/spt")) {
    if (entry.path().extension() != ".sps") continue;
    EXPECT_GE(project.SearchAll(entry.path().stem().string().c_str()), 0) << entry.path().filename();
  }
  for (int32_t s = 0; s < 3; ++s) {
    EXPECT_STREQ(project.GetName(scenes.ScriptNumber(0, s)), "start");
    EXPECT_EQ(scenes.EntryCount(0, s), 1);
    EXPECT_EQ(scenes.Entry(0, s, 0), s + 1);
  }
  // One scene-voice entry per scene, in one group for the one character.
  CSceneVoiceList voices;
  ASSERT_EQ(voices.Load(), 1);
  EXPECT_EQ(voices.GroupCount(), scenes.CharaCount());
  EXPECT_EQ(voices.GroupEntryCount(0), scenes.SceneCount(0));
  CHolidayList holidays;
  EXPECT_GT(holidays.Load(), 0);
  CCommonSystemFile systemFile("sysfile2");
  systemFile.SetFlagSizes(64, 20, 20);
  // Her pictures (with a variant, tiles and an animation), and the story's
  // skies and the mini-games' two pictures.
  CCGList cgList(&systemFile, 2);
  EXPECT_EQ(cgList.CellCount(0), 5);
  EXPECT_EQ(cgList.CellCount(1), 4);
  EXPECT_EQ(cgList.GetPrintParam(2, 0, 2), 2) << "the panorama's two tiles";
  EXPECT_EQ(cgList.IsAnime(0, 3), 1);
  EXPECT_STREQ(cgList.GetName(0, 3, 1), "cg03");
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
}

}  // namespace
}  // namespace tsumugi
