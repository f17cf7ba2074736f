#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/CStartUp.h"
#include "app/Entry.h"
#include "data/CCommonSystemFile.h"
#include "base/Cp932.h"
#include "base/SystemRandom.h"
#include "data/SaveFolder.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

std::string Lines(int n, const char* prefix) {
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(prefix) + std::to_string(i) + "\r\n";
  return s;
}

void WriteCgLists(const CTempGameFolder& f, int count) {
  for (int n = 1; n <= count; ++n) {
    char name[64];
    if (n < 100)
      std::snprintf(name, sizeof name, "spt/cglist%d%d.xtx", n / 10, n % 10);
    else
      std::snprintf(name, sizeof name, "spt/cglist%c%d.xtx", 'A' + (n - 100) / 10, n % 10);
    f.Write(name, "cg\r\n");
  }
}

TEST(StartUp, CountsCgListsUntilTheFirstGap) {
  struct {
    int lists;
    int count;
    int rows;
  } cases[] = {{0, 0, 20}, {20, 20, 20}, {21, 21, 21}, {99, 99, 99}, {101, 101, 101}};
  for (auto& c : cases) {
    CTempGameFolder f;
    f.Write("spt/project.xtx", "a\r\n");
    WriteCgLists(f, c.lists);
    f.Write("spt/cglist03.xtx.bak", "");  // not a list name
    CStartUp s;
    EXPECT_EQ(StartUpCounts().cgListCount, c.count) << c.lists;
    EXPECT_EQ(StartUpCounts().cgFlagRowCount, c.rows) << c.lists;
    EXPECT_EQ(StartUpCounts().movieFlagRowCount, c.rows) << c.lists;
  }
  // spt\cglistA0.xtx counts only when all of 01..99 exist.
  CTempGameFolder f;
  f.Write("spt/project.xtx", "a\r\n");
  WriteCgLists(f, 5);
  f.Write("spt/cglistA0.xtx", "cg\r\n");
  CStartUp s;
  EXPECT_EQ(StartUpCounts().cgListCount, 5);
}

TEST(StartUp, CountsScriptsFromTheProjectList) {
  struct {
    const char* game;
    int names;  // -1: no project list
    int count;
    size_t boxes;
  } cases[] = {
      {"", 64, 64, 0},  {"", 300, 256, 0}, {"", 10, 10, 0},
      {"", 0, 64, 0},   // an empty list counts 0 and keeps 64
      {"noScriptFlag 1\r\n", 10, 2, 0},
      {"", -1, 2, 1},   // missing: one "file not found" box, count 1 -> 2
  };
  for (auto& c : cases) {
    CTempGameFolder f;
    f.Write("init/game.xtx", c.game);
    f.Write("init/mainControl.xtx", "");
    if (c.names >= 0) f.Write("spt/project.xtx", Lines(c.names, "s"));
    CStartUp s;
    EXPECT_EQ(StartUpCounts().scriptCount, c.count) << c.names;
    size_t notFound = 0;
    for (auto& box : f.host.messageBoxes.Shown())
      if (box.caption == "file not found") ++notFound;
    EXPECT_EQ(notFound, c.boxes) << c.names;
  }
}

TEST(StartUp, SaveFolderTypeZeroIgnoresTheOtherParts) {
  CTempGameFolder f;
  f.Write("init/game.xtx", "saveCompanyFolder acme\r\nsaveGameFolder story\r\n");
  f.Write("init/mainControl.xtx", "");
  f.Write("spt/project.xtx", "a\r\n");
  {
    CStartUp s;
    EXPECT_STREQ(GetSaveFolderName(), "sav");
  }
  EXPECT_TRUE(f.Exists("sav/sysfile2.sav"));
  EXPECT_FALSE(f.Exists("acme"));
}

TEST(StartUp, SaveFolderUnderDocuments) {
  CTempGameFolder f;
  f.MakeFolder("home/docs");
  f.host.folders.documents = f.Path() + "/home/docs";
  f.Write("init/game.xtx", "saveFolderType 1\r\nsaveCompanyFolder acme\r\nsaveGameFolder story\r\n");
  f.Write("init/mainControl.xtx", "");
  f.Write("spt/project.xtx", "a\r\n");
  {
    CStartUp s;
    EXPECT_TRUE(s.CheckSystem());
  }
  EXPECT_EQ(std::filesystem::file_size(f.Path() + "/home/docs/acme/story/sav/sysfile2.sav"), 142272u);
}

// A fresh home without ~/.local/share: the start makes the data folder and
// keeps its system file there.
TEST(StartUp, SaveFolderInAFreshHome) {
  CTempGameFolder f;
  f.MakeFolder("home");
  f.host.folders.appData = f.Path() + "/home/.local/share";
  f.Write("init/game.xtx", "saveFolderType 2\r\nsaveGameFolder zuqcheck\r\n");
  f.Write("init/mainControl.xtx", "");
  f.Write("spt/project.xtx", "a\r\n");
  ::testing::internal::CaptureStderr();
  {
    CStartUp s;
    EXPECT_TRUE(s.CheckSystem());
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::filesystem::file_size(f.Path() + "/home/.local/share/zuqcheck/sav/sysfile2.sav"), 142272u);
  EXPECT_EQ(err.find("cannot write"), std::string::npos) << err;
}

TEST(StartUp, FailedCheckLeavesTheSystemFileOnDisk) {
  CTempGameFolder f;
  f.Write("init/mainControl.xtx", "mutexName one\r\n");
  f.Write("init/game.xtx", "");
  f.Write("spt/project.xtx", "a\r\n");
  {
    CStartUp first;
    ASSERT_TRUE(first.CheckSystem());
  }
  std::string before = f.Read("sav/sysfile2.sav");
  ASSERT_EQ(before.size(), 142272u);
  // Another copy holds the lock: the second start fails its check and saves nothing.
  ELockResult r;
  auto held = f.host.locks.Acquire("one", &r);
  ASSERT_EQ(r, ELockResult::kAcquired);
  f.host.clock.SetLocalTime({2030, 1, 2, 3, 4, 5, 6, 7});
  {
    CStartUp second;
    EXPECT_FALSE(second.CheckSystem());
  }
  EXPECT_EQ(f.Read("sav/sysfile2.sav"), before);
  ASSERT_FALSE(f.host.messageBoxes.Shown().empty());
  EXPECT_EQ(f.host.messageBoxes.Shown().back().caption, "Error");
}

TEST(StartUp, RandomSeedFromTheSetupList) {
  struct {
    const char* mainControl;
    uint32_t state;
  } cases[] = {{"initRandomSeed 0\r\n", 77}, {"initRandomSeed 1234\r\n", 1234},
               {"initRandomSeed -5\r\n", 77}, {"", 1775044800u},
               // The seed is the one start-up number read over the whole 32-bit range.
               {"initRandomSeed 2000000000\r\n", 2000000000u}};
  for (auto& c : cases) {
    CTempGameFolder f;
    f.Write("init/mainControl.xtx", c.mainControl);
    f.Write("init/game.xtx", "");
    f.Write("spt/project.xtx", "a\r\n");
    SystemRandom().Seed(77);
    CStartUp s;
    ASSERT_TRUE(s.CheckSystem());
    EXPECT_EQ(SystemRandom().State(), c.state) << c.mainControl;
  }
}

TEST(StartUp, RunGameRestoresTheWorkingFolder) {
  CTempGameFolder f;
  f.Write("game/init/mainControl.xtx", "");
  f.Write("game/init/game.xtx", "");
  f.Write("game/spt/project.xtx", "a\r\n");
  f.MakeFolder("elsewhere");
  std::filesystem::current_path(f.Path() + "/elsewhere");
  testing::CFrameProbe probe({}, 2);
  EXPECT_EQ(RunGame((f.Path() + "/game").c_str()), 0);
  EXPECT_EQ(std::filesystem::current_path().string(), f.Path() + "/elsewhere");
  EXPECT_EQ(std::filesystem::file_size(f.Path() + "/game/sav/sysfile2.sav"), 142272u);
  EXPECT_NE(RunGame((f.Path() + "/missing").c_str()), 0);
  EXPECT_EQ(std::filesystem::current_path().string(), f.Path() + "/elsewhere");
}

// A folder without a game is said to be one on stderr, with the status 2,
// before anything of a game starts: no box, no save folder, no frame. The
// setup list "mainControl" (loose or scrambled, in any letter case) or the
// pack archive marks a game folder, a damaged one too, which starts and tells
// what is wrong in its own boxes.
TEST(StartUp, AFolderWithoutAGameEndsWithStatusTwoBeforeTheGameStarts) {
  struct {
    const char* file;  // in the folder besides init/game.xtx, or null
    bool named;        // given as the argument, else the program's own folder
    int status;
  } const cases[] = {
      {nullptr, true, 2},
      {nullptr, false, 2},
      {"init/MAINCONTROL.XTX", true, 0},
      {"init2/mainControl.fxf", false, 0},
      {"iospack.zuq", true, 0},  // a damaged pack: the game runs on loose files
  };
  for (const auto& c : cases) {
    const std::string what = c.file ? c.file : "no game";
    CTempGameFolder f;
    f.Write("game/init/game.xtx", "");
    if (c.file) f.Write(std::string("game/") + c.file, "not what it should be");
    f.host.folders.executable = f.Path() + "/game";
    testing::CFrameProbe probe({}, 2);
    ::testing::internal::CaptureStderr();
    const int status = RunGame(c.named ? (f.Path() + "/game").c_str() : nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status) << what << "\n" << err;
    EXPECT_EQ(std::filesystem::current_path().string(), f.Path()) << what;
    if (c.status != 2) {
      EXPECT_GT(probe.Frames(), 0) << what;
      continue;
    }
    EXPECT_EQ(err,
              "tsumugi: no game found in the folder " + f.Path() +
                  "/game\n"
                  "  (a game folder holds init/mainControl.xtx, init2/mainControl.fxf or iospack.zuq)\n"
                  "Name the game's folder: tsumugi GAME_FOLDER (tsumugi --help tells more)\n")
        << what;
    EXPECT_TRUE(f.host.messageBoxes.Shown().empty()) << what;
    EXPECT_FALSE(f.Exists("game/sav")) << what;
    EXPECT_EQ(probe.Frames(), 0) << what;
  }
}

// A game screen or a window beyond what a screen buffer can take is refused
// with the window-size message before anything of that size is made, with an
// OK box also where the player could go on past a small desktop; the largest
// size that fits still starts.
TEST(StartUp, GameSizeBeyondTheScreenBuffersIsRefused) {
  struct {
    const char* mainControl;
    const char* refused;  // the size in the message, or null for a start that goes on
  } cases[] = {
      {"windowSizeX 100000\r\nwindowSizeY 100000\r\nrealWindowSizeX1 800\r\nrealWindowSizeY1 600\r\n", "100000x100000"},
      {"windowSizeX 2147483647\r\nwindowSizeY 1\r\nwindowSizeErrorMustAbortFlag 0\r\n", "2147483647x1"},
      {"windowSizeX 640\r\nwindowSizeY 16385\r\nrealWindowSizeX1 640\r\nrealWindowSizeY1 480\r\n", "640x16385"},
      {"realWindowSizeX1 800\r\nrealWindowSizeY1 100000\r\nwindowSizeErrorMustAbortFlag 0\r\n", "800x100000"},
      {"windowSizeX 16384\r\nwindowSizeY 16384\r\nrealWindowSizeX1 1920\r\nrealWindowSizeY1 1080\r\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mainControl);
    CTempGameFolder f;
    f.Write("init/mainControl.xtx", c.mainControl);
    f.Write("init/game.xtx", "");
    f.Write("spt/project.xtx", "a\r\n");
    CStartUp s;
    f.host.messageBoxes.Clear();  // the first start's "not found"
    EXPECT_EQ(s.CheckSystem(), c.refused == nullptr);
    if (!c.refused) {
      EXPECT_TRUE(f.host.messageBoxes.Shown().empty());
      continue;
    }
    ASSERT_EQ(f.host.messageBoxes.Shown().size(), 1u);
    const SRecordedMessageBox& box = f.host.messageBoxes.Shown()[0];
    EXPECT_EQ(box.text, *Utf8ToCp932(std::string("画面サイズを") + c.refused + "以上に設定してください"));
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.buttons, EMessageBoxButtons::kOk);
  }
  // The whole program: the refused start ends before the game is made.
  CTempGameFolder f;
  f.Write("game/init/mainControl.xtx", cases[0].mainControl);
  f.Write("game/init/game.xtx", "");
  f.Write("game/spt/project.xtx", "a\r\n");
  testing::CFrameProbe probe({}, 2);
  RunGame((f.Path() + "/game").c_str());
  EXPECT_EQ(probe.Frames(), 0);
  ASSERT_FALSE(f.host.messageBoxes.Shown().empty());
  EXPECT_EQ(f.host.messageBoxes.Shown().back().text, *Utf8ToCp932("画面サイズを100000x100000以上に設定してください"));
}

}  // namespace
}  // namespace tsumugi
