// How the program ends: the exit status of a refused start and of a game that
// ran, the one save of the system file at the end, and SIGTERM while a box is
// open or would open (the box closes, its text goes to stderr, the program
// ends) or while the start reads its lists; memory that runs out ends the
// game with the out-of-memory box made ready at start, and status 3.
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <new>
#include <string>

#include "app/CStartUp.h"
#include "app/Entry.h"
#include "app/OutOfMemoryEnd.h"
#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "data/CCommonSystemFile.h"
#include "host/CMessageBoxDialog.h"
#include "host/MemoryReserve.h"
#include "platform/VorbisCalls.h"
#include "support/FailingFonts.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using testing::CFrameProbe;
using testing::CTempGameFolder;

std::string Utf8(const std::string& cp932) { return Cp932ToUtf8Lossy(cp932); }

void WriteGame(const CTempGameFolder& f, const std::string& mainControl) {
  f.Write("init/mainControl.xtx", mainControl);
  f.Write("init/game.xtx", "");
  f.Write("spt/project.xtx", "a\r\n");
}

int32_t SaveCounter(const CTempGameFolder& f) {
  const std::string file = f.Read("sav/sysfile2.sav");
  if (file.size() != 142272u) return -1;
  return int32_t(ReadLE32(reinterpret_cast<const uint8_t*>(file.data()) + 64 + CCommonSystemFile::kSaveCounterOffset));
}

TEST(ProgramEnd, ARefusedStartEndsWithStatusOneAndAGameThatRanWithZero) {
  struct {
    const char* what;
    std::string mainControl;
    bool otherCopy;          // another copy holds the single-instance lock
    EMessageBoxAnswer answer;  // to the first box
    int status;
    bool ran;
  } const cases[] = {
      {"ran", "", false, EMessageBoxAnswer::kOk, 0, true},
      {"a second copy", "mutexName one\r\n", true, EMessageBoxAnswer::kOk, 1, false},
      {"a window wider than the desktop", "windowSizeX 40000\r\n", false, EMessageBoxAnswer::kOk, 1, false},
      {"Yes ends at a failed check", "needBpp 64\r\nbppErrorMustAbortFlag 0\r\n", false, EMessageBoxAnswer::kYes, 1,
       false},
      {"No goes on", "needBpp 64\r\nbppErrorMustAbortFlag 0\r\n", false, EMessageBoxAnswer::kNo, 0, true},
  };
  for (const auto& c : cases) {
    CTempGameFolder f;
    WriteGame(f, c.mainControl);
    f.Write("sav/sysfile2.sav", std::string(142272, '\0'));  // no first-start box
    ELockResult r;
    auto held = c.otherCopy ? f.host.locks.Acquire("one", &r) : nullptr;
    f.host.messageBoxes.ScriptAnswers({c.answer});
    CFrameProbe probe({}, 2);
    EXPECT_EQ(RunGame(nullptr), c.status) << c.what;
    EXPECT_EQ(probe.Frames() > 0, c.ran) << c.what;
  }
}

TEST(ProgramEnd, TheSystemFileIsSavedOnceAtTheEnd) {
  CTempGameFolder f;
  WriteGame(f, "");
  {
    CFrameProbe probe({}, 2);
    ASSERT_EQ(RunGame(nullptr), 0);
  }
  const int32_t first = SaveCounter(f);
  ASSERT_GT(first, 0);
  {
    CFrameProbe probe({}, 2);
    ASSERT_EQ(RunGame(nullptr), 0);
  }
  EXPECT_EQ(SaveCounter(f), first + 1);
}

TEST(ProgramEnd, SigtermEndsTheProgramWithoutWaitingOnTheCannotSaveBox) {
  CTempGameFolder f;
  WriteGame(f, "");
  f.Write("sav", "a file where the save folder belongs");
  CFrameProbe probe(
      [](CGameCallBack&, int frame) {
        if (frame == 1) raise(SIGTERM);
      },
      50);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunGame(nullptr), 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(probe.Frames(), 1);
  // The start showed its box about the missing file; the failed save at the
  // end, after SIGTERM, showed none and told stderr once.
  const std::string notSaved = "saveできませんでした";
  bool notFoundBox = false;
  for (const SRecordedMessageBox& box : f.host.messageBoxes.Shown()) {
    notFoundBox = notFoundBox || Utf8(box.text).find("見つかりません") != std::string::npos;
    EXPECT_EQ(Utf8(box.text).find(notSaved), std::string::npos);
  }
  EXPECT_TRUE(notFoundBox);
  const size_t at = err.find(notSaved);
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(notSaved, at + 1), std::string::npos) << err;
}

TEST(ProgramEnd, SigtermWhileAStartUpBoxIsOpenEndsBeforeTheGameBegins) {
  CTempGameFolder f;
  WriteGame(f, "");
  // The first start's box about the missing system file is open when SIGTERM comes.
  f.host.messageBoxes.whileOpen = [](const SRecordedMessageBox&) { raise(SIGTERM); };
  CFrameProbe probe({}, 50);
  EXPECT_EQ(RunGame(nullptr), 0);
  EXPECT_EQ(probe.Frames(), 0);
  EXPECT_EQ(f.host.messageBoxes.Shown().size(), 1u);
  EXPECT_EQ(f.host.windows.Window(), nullptr);
  // The defaults written at the first start, and the one save of the end.
  EXPECT_EQ(SaveCounter(f), 2);
}

TEST(ProgramEnd, SigtermWhileTheStartReadsALongListStopsItAndEndsBeforeTheGameBegins) {
  CTempGameFolder f;
  // No "mainControl": its box is open when SIGTERM comes (a damaged pack marks
  // the folder a game's). The list "game" read next is long, its one setting
  // last: the load stops before it, so the start counts the scripts of
  // "project" (ten) where the setting would say there are none.
  f.Write("iospack.zuq", "damaged");
  std::string game;
  for (int i = 0; i < 2000; ++i) game += "filler" + std::to_string(i) + " 0\r\n";
  f.Write("init/game.xtx", game + "noScriptFlag 1\r\n");
  f.Write("spt/project.xtx", "a b c d e f g h i j\r\n");
  f.host.messageBoxes.whileOpen = [](const SRecordedMessageBox&) { raise(SIGTERM); };
  CFrameProbe probe({}, 50);
  EXPECT_EQ(RunGame(nullptr), 0);
  EXPECT_EQ(StartUpCounts().scriptCount, 10);
  EXPECT_EQ(probe.Frames(), 0);
  ASSERT_EQ(f.host.messageBoxes.Shown().size(), 1u);
  EXPECT_EQ(f.host.messageBoxes.Shown()[0].text, "init\\mainControl.xtx");
  EXPECT_EQ(f.host.windows.Window(), nullptr);
  // What the cut list would say of the save folder is not known: no folder is
  // made and no system file written, here or anywhere else.
  EXPECT_FALSE(f.Exists("sav"));
}

TEST(ProgramEnd, MemoryThatRunsOutEndsTheGameWithTheOutOfMemoryBoxAndStatusThree) {
  // The game runs as the program runs it: the box made ready at start, the
  // end's room taken. When memory runs out the box's fonts can no longer
  // allocate: the box shows its picture as it was made at start, with the
  // end's room let go for it and the teardown after it.
  const struct {
    const char* what;
    bool systemFile;                // one stands, so the start shows no box
    bool failInBox;                 // an allocation fails while the start's first box is open
    std::function<void()> inFrame;  // at frame 3
    int frames;
  } cases[] = {
      {"an allocation that fails while the start reads the system file", false, true, {}, 0},
      {"an allocation that fails in a frame", true, false, [] { throw std::bad_alloc(); }, 3},
      {"a thread that notes memory short", true, false, [] { NoteMemoryShort(); }, 3},
  };
  for (const auto& c : cases) {
    CTempGameFolder f;
    WriteGame(f, "");
    if (c.systemFile) f.Write("sav/sysfile2.sav", std::string(142272, '\0'));
    testing::CFailingFonts fonts;
    f.host.messageBoxes.SetFonts(&fonts);
    CMessageBoxDialog expected(&fonts, FixedText(EFixedText::kOutOfMemory), EMessageBoxButtons::kOk,
                               EMessageBoxIcon::kError);
    int boxes = 0;
    bool endRoomHeld = true;
    f.host.messageBoxes.whileOpen = [&](const SRecordedMessageBox& box) {
      if (box.text == FixedText(EFixedText::kOutOfMemory)) endRoomHeld = EndReserve().Held();
      if (c.failInBox && boxes++ == 0) {
        fonts.failing = true;
        throw std::bad_alloc();
      }
    };
    CFrameProbe probe(
        [&](CGameCallBack&, int frame) {
          if (frame != 3 || !c.inFrame) return;
          fonts.failing = true;
          c.inFrame();
        },
        50);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunGameReadyForShortMemory(nullptr), 3) << c.what;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(probe.Frames(), c.frames) << c.what;
    EXPECT_EQ(CStartUp::Current(), nullptr) << c.what;
    const auto& shown = f.host.messageBoxes.Shown();
    ASSERT_FALSE(shown.empty()) << c.what;
    EXPECT_EQ(shown.back().text, FixedText(EFixedText::kOutOfMemory)) << c.what;
    EXPECT_EQ(shown.back().caption, "ERROR") << c.what;
    EXPECT_EQ(shown.back().icon, EMessageBoxIcon::kError) << c.what;
    EXPECT_TRUE(shown.back().picture == expected.Picture()) << c.what;
    EXPECT_FALSE(endRoomHeld) << c.what;
    EXPECT_FALSE(EndReserve().Held()) << c.what;
    if (c.systemFile) {
      // A game that ran keeps what the player has: the system file is saved whole.
      EXPECT_EQ(SaveCounter(f), 1) << c.what;
    } else {
      // A start cut short writes no file of the player's.
      EXPECT_FALSE(f.Exists("sav/sysfile2.sav")) << c.what;
    }
  }
  ClearMemoryShort();
  EndReserve().Release();
  ReleaseVorbisReserve();
}

}  // namespace
}  // namespace tsumugi
