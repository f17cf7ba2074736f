// Saves whose last steps (the sync to the disk, the close and the rename) run
// on the writer thread: a pending file already reads as the new one, a later
// save of the same file waits for the earlier one, a failure there still
// reaches the player, and the program ends only once every write is on the
// disk. Memory that runs out on a save's way leaves no file open behind it.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "app/Entry.h"
#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/AtomicFile.h"
#include "data/CChartData.h"
#include "data/CCommonSystemFile.h"
#include "data/CPendingWrites.h"
#include "data/CSaveSlotFile.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "support/FailingAllocations.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

// A gate the writer thread stops at before the last steps of each write.
struct SGate {
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
  static std::condition_variable& Opened() {
    static std::condition_variable c;
    return c;
  }
  static bool& IsOpen() {
    static bool open = true;
    return open;
  }
  static void Wait() {
    std::unique_lock<std::mutex> hold(Mutex());
    Opened().wait(hold, [] { return IsOpen(); });
  }
  static void Set(bool open) {
    std::lock_guard<std::mutex> hold(Mutex());
    IsOpen() = open;
    Opened().notify_all();
  }
};

void SlowWriter() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

std::string ReadThroughGame(const char* nameCp932) {
  UniqueFile f(OpenFile(nameCp932, "rb"));
  if (!f) return "(none)";
  std::string bytes;
  char buffer[256];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.append(buffer, got);
  return bytes;
}

class BackgroundWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.MakeFolder("sav");
    SetBackgroundWrites(true);
  }
  void TearDown() override {
    SGate::Set(true);
    FinishPendingWrites();
    CPendingWrites::SetWriterHook(nullptr);
    SetBackgroundWrites(false);
  }
  const std::vector<SRecordedMessageBox>& Boxes() const { return folder.host.messageBoxes.Shown(); }

  CTempGameFolder folder;
};

TEST_F(BackgroundWrites, APendingFileReadsAsTheNewOneUntilItIsOnTheDisk) {
  SGate::Set(false);
  CPendingWrites::SetWriterHook(&SGate::Wait);
  folder.Write("sav/a.sav", "old");
  ASSERT_TRUE(WriteFileAtomically("sav\\a.sav", "new!", 4));
  ASSERT_TRUE(WriteFileAtomically("sav\\b.sav", "first", 5));  // a file that did not exist
  // Nothing is in place on the disk yet...
  EXPECT_EQ(folder.Read("sav/a.sav"), "old");
  EXPECT_FALSE(folder.Exists("sav/b.sav"));
  // ...but the game reads both as written, and the new one exists.
  EXPECT_EQ(ReadThroughGame("sav\\a.sav"), "new!");
  EXPECT_EQ(ReadThroughGame("sav\\b.sav"), "first");
  EXPECT_TRUE(GamePathExists("sav\\b.sav", EPathUse::kPlayerData));
  // A slot just saved reads back whole, as the save screen's thumbnails and a
  // load right after the save read it.
  SSaveSlotShape shape;
  CSaveSlotFile saved(shape);
  saved.SetGameStatusInt(game_status::kSavedMode, 10);
  ASSERT_TRUE(saved.Write("sav\\data5.sav", nullptr));
  CSaveSlotFile loaded(shape);
  std::string problem;
  EXPECT_TRUE(loaded.Read("sav\\data5.sav", nullptr, &problem)) << problem;
  EXPECT_EQ(loaded.SavedMode(), 10);
  EXPECT_FALSE(folder.Exists("sav/data5.sav"));
  SGate::Set(true);
  FinishPendingWrites();
  EXPECT_EQ(folder.Read("sav/a.sav"), "new!");
  EXPECT_EQ(folder.Read("sav/b.sav"), "first");
  EXPECT_FALSE(folder.Exists("sav/a.sav.tmp"));
  EXPECT_FALSE(folder.Exists("sav/b.sav.tmp"));
}

TEST_F(BackgroundWrites, ALaterSaveOfTheSameFileWaitsForTheEarlierOne) {
  SGate::Set(false);
  CPendingWrites::SetWriterHook(&SGate::Wait);
  ASSERT_TRUE(WriteFileAtomically("sav\\a.sav", "one", 3));
  // A save of another file does not wait.
  ASSERT_TRUE(WriteFileAtomically("sav\\other.sav", "x", 1));
  std::atomic<bool> opened{false};
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    opened = true;
    SGate::Set(true);
  });
  ASSERT_TRUE(WriteFileAtomically("sav\\a.sav", "two", 3));
  EXPECT_TRUE(opened.load());
  opener.join();
  FinishPendingWrites();
  EXPECT_EQ(folder.Read("sav/a.sav"), "two");
  EXPECT_EQ(folder.Read("sav/other.sav"), "x");
}

TEST_F(BackgroundWrites, AFailureOnTheWriterThreadIsStillReported) {
  // The targets are folders with something inside: the rename fails, after
  // the save itself had gone well.
  folder.MakeFolder("sav/sysfile2.sav/inside");
  folder.MakeFolder("sav/data1.sav/inside");
  CCommonSystemFile systemFile("sysfile2");
  EXPECT_EQ(systemFile.Save(1), 1);
  SSaveSlotShape shape;
  CSaveSlotFile slot(shape);
  std::string problem, lateProblem, lateCause;
  EXPECT_TRUE(slot.Write("sav\\data1.sav", &problem, [&](const std::string& p, const std::string& c) {
    lateProblem = p;
    lateCause = c;
  }));
  EXPECT_TRUE(problem.empty());
  FinishPendingWrites();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, *Utf8ToCp932("システムファイル:sav\\sysfile.savがsaveできませんでした"));
  EXPECT_EQ(Boxes()[0].caption, "Error");
  // The slot's caller gets the problem a failure at once would have given,
  // with the cause.
  EXPECT_EQ(Cp932ToUtf8Lossy(lateCause), "前のファイルと差し替えられませんでした(フォルダです)");
  EXPECT_EQ(lateProblem,
            "the save file sav\\data1.sav could not be written (renaming over the old file failed: Is a directory); "
            "the previous file is kept");
  // The old entries stand and no temporary file is left.
  EXPECT_TRUE(folder.Exists("sav/sysfile2.sav/inside"));
  EXPECT_TRUE(folder.Exists("sav/data1.sav/inside"));
  EXPECT_FALSE(folder.Exists("sav/sysfile2.sav.tmp"));
  EXPECT_FALSE(folder.Exists("sav/data1.sav.tmp"));
  // A save without a box reports nothing.
  EXPECT_EQ(systemFile.Save(0), 1);
  FinishPendingWrites();
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(BackgroundWrites, TheProgramEndsOnlyOnceEveryWriteIsOnTheDisk) {
  // Every write takes its time on the writer thread.
  CPendingWrites::SetWriterHook(&SlowWriter);
  struct {
    const char* what;
    const char* mainControl;
    bool firstStart;  // no system file yet: the start writes the defaults
    bool sigterm;     // at the first frame
    int status;
  } const cases[] = {
      {"a game that ran", "", false, false, 0},
      {"SIGTERM", "", false, true, 0},
      {"a start refused after the defaults were written", "windowSizeX 40000\r\n", true, false, 1},
  };
  for (const auto& c : cases) {
    CTempGameFolder game;
    game.Write("init/mainControl.xtx", c.mainControl);
    game.Write("init/game.xtx", "");
    game.Write("spt/project.xtx", "a\r\n");
    if (!c.firstStart) game.Write("sav/sysfile2.sav", std::string(142272, '\0'));
    {
      const bool sigterm = c.sigterm;
      testing::CFrameProbe probe(
          [sigterm](CGameCallBack&, int frame) {
            if (sigterm && frame == 1) raise(SIGTERM);
          },
          2);
      ASSERT_EQ(RunGame(game.Path().c_str()), c.status) << c.what;
    }
    EXPECT_FALSE(CPendingWrites::Instance().Any()) << c.what;
    const std::string file = game.Read("sav/sysfile2.sav");
    ASSERT_EQ(file.size(), 142272u) << c.what;
    EXPECT_EQ(ReadLE32(reinterpret_cast<const uint8_t*>(file.data()) + 64 + CCommonSystemFile::kSaveCounterOffset),
              1u)
        << c.what;
    EXPECT_FALSE(game.Exists("sav/sysfile2.sav.tmp")) << c.what;
  }
}

// A copy kept aside before a file is written over (a damaged system file's,
// a chart layout's backup) is whole on the disk by the time it is said to be
// kept, while the writes after it still wait on the writer thread.
TEST_F(BackgroundWrites, ACopyKeptAsideIsOnTheDiskWhenItIsSaidKept) {
  SGate::Set(false);
  CPendingWrites::SetWriterHook(&SGate::Wait);
  const std::string damaged = std::string(142272, '\0') + "trailing bytes";
  folder.Write("sav/sysfile2.sav", damaged);
  folder.Write("chart/chart1.xtx", "1800 @1 1 0 0");
  folder.MakeFolder("chart/bak");
  CCommonSystemFile systemFile("sysfile2");
  ::testing::internal::CaptureStderr();
  systemFile.Load(0);
  EXPECT_EQ(systemFile.Save(0), 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the old file is kept as sav\\sysfile2.sav.bad"), std::string::npos) << err;
  EXPECT_EQ(folder.Read("sav/sysfile2.sav.bad"), damaged);
  EXPECT_EQ(folder.Read("sav/sysfile2.sav"), damaged);  // its save still waits

  SLocalTime now;
  now.year = 2025, now.month = 3, now.day = 4, now.hour = 5;
  CChartData chart;
  chart.Load(0, 0, 3);
  EXPECT_TRUE(chart.Backup(now));
  EXPECT_EQ(folder.Read("chart/bak/chart1_20250304_050000.bak"), "1800 @1 1 0 0");
  SGate::Set(true);
  FinishPendingWrites();
  EXPECT_EQ(folder.Read("sav/sysfile2.sav").size(), 142272u);
}

// With a folder at the name of a damaged system file's copy, the copy fails
// before the save: the damaged file is never written over, even once every
// write has ended.
TEST_F(BackgroundWrites, ADamagedSystemFileWhoseCopyFailsIsNeverWrittenOver) {
  const std::string damaged = std::string(142272, '\0') + "trailing bytes";
  folder.Write("sav/sysfile2.sav", damaged);
  folder.MakeFolder("sav/sysfile2.sav.bad/inside");
  CCommonSystemFile systemFile("sysfile2");
  ::testing::internal::CaptureStderr();
  systemFile.Load(0);
  EXPECT_EQ(systemFile.Save(0), 0);
  EXPECT_EQ(systemFile.Save(1), 0);
  FinishPendingWrites();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("the old file is kept"), std::string::npos) << err;
  EXPECT_EQ(folder.Read("sav/sysfile2.sav"), damaged);
  EXPECT_TRUE(folder.Exists("sav/sysfile2.sav.bad/inside"));
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(BackgroundWrites, MemoryThatRunsOutOnASavesWayLeavesNoFileOpenAndAFileOldOrNew) {
  // With the last steps here and on the writer thread: an allocation that
  // fails anywhere between the name and the hand-over ends the save with the
  // temporary file closed and gone, and the target old or new, never torn.
  // The name is longer than a string keeps in itself, so that every copy of
  // it allocates.
  const std::string file = "sav/a-long-name-of-a-save.sav";
  for (bool background : {false, true}) {
    SetBackgroundWrites(background);
    folder.Write(file, "old");
    const int before = testing::OpenDescriptors();
    const int failures = testing::ForEachFailingAllocation(
        [] { WriteFileAtomically("sav\\a-long-name-of-a-save.sav", "new!", 4); },
        [&](int nth) {
          FinishPendingWrites();
          const std::string now = folder.Read(file);
          EXPECT_TRUE(now == "old" || now == "new!") << "allocation " << nth << ": " << now;
          EXPECT_FALSE(folder.Exists(file + ".tmp")) << "allocation " << nth;
          EXPECT_EQ(testing::OpenDescriptors(), before) << "allocation " << nth;
          folder.Write(file, "old");
        });
    EXPECT_GT(failures, 0) << background;
    FinishPendingWrites();
    EXPECT_EQ(folder.Read(file), "new!") << background;
    EXPECT_EQ(testing::OpenDescriptors(), before) << background;
  }
}

}  // namespace
}  // namespace tsumugi
