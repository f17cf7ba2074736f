#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CGame.h"
#include "core/OptionalModes.h"
#include "data/CCommonSystemFile.h"
#include "data/PackArchive.h"
#include "graphics/CPicture.h"
#include "graphics/CScreenBuffer.h"
#include "graphics/ScreenPixels.h"
#include "lib/DwqWriter.h"
#include "lib/PackWriter.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

// The game with the fields these services set opened up for the test.
class CSetupTestGame : public CGame {
 public:
  CSetupTestGame() : CGame(nullptr, nullptr, nullptr, 8, 4, 32) {}
  using CGameCallBack::backButtonFlag_;
  using CGameCallBack::backButtonLayout_;
  using CGameCallBack::bossPicture_;
  using CGameCallBack::fpsPrintFlag_;
  using CGameCallBack::fukaPrintFlag_;
};

class GameSetup : public ::testing::Test {
 protected:
  void WriteGameList(const std::string& text) { folder_.Write("init/game.xtx", text); }

  testing::CTempGameFolder folder_;
  CSetupTestGame game_;
};

TEST_F(GameSetup, ReadsKeysOfTheGameAndMiniGameLists) {
  WriteGameList("frameTime 33\nTitle hello\nempty,,\nneg -7 last");
  folder_.Write("init/miniGame.xtx", "areaButtonMode 2");
  int32_t value = -99;
  const char* text = "kept";
  // Before the list is loaded nothing is found.
  EXPECT_EQ(game_.GetInitGameInt(&value, "frameTime"), 0);
  EXPECT_EQ(game_.GetInitMiniGameInt(&value, "areaButtonMode"), 0);
  EXPECT_EQ(value, -99);

  // The name argument is not used: the list is always "game".
  ASSERT_EQ(game_.LoadGameSetupList("other", 10), 1);
  struct {
    const char* key;
    int found;
    int32_t value;
  } cases[] = {
      {"frameTime", 1, 33}, {"FRAMETIME", 1, 33}, {"neg", 1, -7},
      {"title", 1, 0},      // no digits read as 0
      {"empty", 1, 0},      // an empty value is still a value
      {"last", 0, -99},     // the last key has no value
      {"missing", 0, -99},
  };
  for (const auto& c : cases) {
    value = -99;
    EXPECT_EQ(game_.GetInitGameInt(&value, c.key), c.found) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  EXPECT_EQ(game_.GetInitGameString(&text, "TITLE"), 1);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(game_.GetInitGameString(&text, "empty"), 1);
  EXPECT_STREQ(text, "");
  text = "kept";
  EXPECT_EQ(game_.GetInitGameString(&text, "missing"), 0);
  EXPECT_STREQ(text, "kept");

  ASSERT_EQ(game_.LoadMiniGameSetupList(nullptr, 0), 1);
  EXPECT_EQ(game_.GetInitMiniGameInt(&value, "areaButtonMode"), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(game_.GetInitMiniGameInt(&value, "frameTime"), 0);
}

TEST_F(GameSetup, ReadsTheGameConfigurationFromItsList) {
  WriteGameList("frameTime 40 layerExpand 20 highVersion 1 middleVersion 2 lowVersion 3");
  game_.LoadGameSetupList("game", 0);
  game_.ReadGameConfig();
  EXPECT_EQ(game_.GetFrameTime(), 40);
  EXPECT_EQ(game_.GetDefaultFrameTime(), 40);
  EXPECT_EQ(game_.GetVersion(), 0x010203);
  EXPECT_EQ(game_.Config().layerExpand, 20);
}

// Boss-coming screens drawn on a 8 x 4 screen that starts grey.
class GameSetupBossScreen : public GameSetup {
 protected:
  void SetUp() override {
    savedScreen_ = ScreenPixels;
    savedClip_ = ClipWindow;
    screen_.Create(8, 4, 0);
  }
  void TearDown() override {
    screen_.Release();
    ScreenPixels = savedScreen_;
    ClipWindow = savedClip_;
  }
  // A new game for each list: a second load would append to the first list.
  std::vector<uint32_t> DrawBoss(const std::string& list) {
    WriteGameList(list);
    boss_ = std::make_unique<CSetupTestGame>();
    boss_->LoadGameSetupList("game", 0);
    boss_->LoadBossComingSetup();
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + 8 * 4, 0x00808080u);
    DirtyRectList.fullRedraw = 0;
    boss_->PrintBossScreen();
    EXPECT_EQ(DirtyRectList.fullRedraw, 1) << list;
    return {ScreenPixels.pixels, ScreenPixels.pixels + 8 * 4};
  }
  static std::vector<uint32_t> All(uint32_t pixel) { return std::vector<uint32_t>(8 * 4, pixel); }

  std::unique_ptr<CSetupTestGame> boss_;
  CScreenBuffer screen_;
  SScreenPixels savedScreen_;
  SClipWindow savedClip_;
};

TEST_F(GameSetupBossScreen, FillsWithItsColourOrPutsItsPicture) {
  // Absent colour keys are 0; -1 in green stands for red, -1 in blue for green.
  EXPECT_EQ(DrawBoss("bossComingType 1 bossComingColorR 255"), All(0x00FF0000u));
  EXPECT_EQ(DrawBoss("bossComingType 1 bossComingColorR 255 bossComingColorG -1 bossComingColorB -1"),
            All(0x00FFFFFFu));
  EXPECT_EQ(DrawBoss("bossComingType 1 bossComingColorR 1 bossComingColorG 2 bossComingColorB 3"),
            All(0x00010203u));
  // Type 0 and unknown types draw nothing; colours are read only from type 1 on.
  EXPECT_EQ(DrawBoss("bossComingColorR 255"), All(0x00808080u));
  EXPECT_EQ(DrawBoss("bossComingType 3 bossComingColorR 255"), All(0x00808080u));
  EXPECT_EQ(boss_->bossPicture_, nullptr);

  // Type 2 puts "sys\<name>" at (0, 0); a picture that is not there draws nothing.
  tools::SDwqPicture picture;
  picture.kind = '2';
  picture.width = 2;
  picture.height = 1;
  picture.pixels = {0x00112233u, 0x00445566u};
  picture.mask = {255, 255};
  folder_.Write("dwq/sys/bosscome.dwq", tools::BuildDwq(picture));
  std::vector<uint32_t> expected = All(0x00808080u);
  expected[0] = 0x00112233u;
  expected[1] = 0x00445566u;
  EXPECT_EQ(DrawBoss("bossComingType 2"), expected);
  EXPECT_EQ(DrawBoss("bossComingType 2 bossComingFileName missing"), All(0x00808080u));
  ASSERT_NE(boss_->bossPicture_, nullptr);
  EXPECT_EQ(boss_->bossPicture_->loaded, 0);
}

TEST_F(GameSetup, DisplayAndBackButtonSwitchesComeFromTheList) {
  WriteGameList("fukaPrintFlag 1 createBackButtonFlag 1");
  game_.LoadGameSetupList("game", 0);
  game_.CreateFukaPrint();
  game_.CreateFpsPrint();
  game_.ReadBackButtonSetup();
  EXPECT_EQ(game_.fukaPrintFlag_, 1);
  EXPECT_EQ(game_.fpsPrintFlag_, 0);
  EXPECT_EQ(game_.backButtonFlag_, 1);
  EXPECT_EQ(game_.backButtonLayout_, 1);
  // The back button's creation is an empty hook: no button ever exists.
  EXPECT_EQ(game_.GetCommonBackButton(), nullptr);
}

TEST_F(GameSetup, LibraryStampsAddFourLines) {
  game_.AddErrorLine("first");
  game_.PrintLibraryStamps();
  const CErrorLines& lines = game_.ErrorLines();
  ASSERT_EQ(lines.Count(), 5);
  const char* names[] = {"tsumugi : ", "libpng : ", "libogg : ", "libvorbis : "};
  for (int i = 0; i < 4; ++i) {
    std::string line = lines.Line(i + 1);
    EXPECT_EQ(line.rfind(names[i], 0), 0u) << line;
    EXPECT_NE(line.find(" , "), std::string::npos) << line;
  }
}

TEST_F(GameSetup, DebugFileCountsOnlyAsAPlainFileOfTheWorkingFolder) {
  EXPECT_EQ(game_.HasDebugFile(), 0);
  folder_.MakeFolder("debug.txt");
  EXPECT_EQ(game_.HasDebugFile(), 0);  // a folder is no file
  testing::CTempGameFolder other;     // a fresh folder
  CSetupTestGame game;
  other.Write("DEBUG.TXT", "");
  EXPECT_EQ(game.HasDebugFile(), 1);  // any case
}

TEST_F(GameSetup, DebugFileIsNeverLookedForInThePack) {
  std::vector<tools::SPackEntry> entries = {{"spt", "debug.txt", {'x'}}, {"spt", "sys.spt", {'y'}}};
  folder_.Write("iospack.zuq", tools::BuildPackArchive(entries));
  ASSERT_TRUE(LoadPackIndex());
  EXPECT_EQ(game_.HasDebugFile(), 0);
  folder_.Write("debug.txt", "");
  EXPECT_EQ(game_.HasDebugFile(), 1);
  // The base operation opens through the pack, where a file without a folder never is.
  EXPECT_EQ(game_.CGameCallBack::HasDebugFile(), 0);
  ReleasePackIndex();
  EXPECT_EQ(game_.CGameCallBack::HasDebugFile(), 1);
}

TEST(GameSetupOptionalModes, TableHasTwentyOneRows) {
  EXPECT_EQ(CountOptionalModes(), 21);
  EXPECT_EQ(GetOptionalModeNumber(0), 22);
  EXPECT_STREQ(GetOptionalModeName(0), "selectplace");
  EXPECT_EQ(GetOptionalModeNumber(20), 49);
  EXPECT_STREQ(GetOptionalModeName(20), "printparty");
  EXPECT_EQ(GetOptionalModeNumber(21), 0);
  EXPECT_EQ(GetOptionalModeNumber(-1), 0);
  EXPECT_EQ(GetOptionalModeName(21), nullptr);
  EXPECT_EQ(GetOptionalModeName(-1), nullptr);
}

}  // namespace
}  // namespace tsumugi
