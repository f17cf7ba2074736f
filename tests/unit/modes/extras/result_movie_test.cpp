// The results screen (mode 33) and the movie screen (mode 27) on a whole
// headless game: announcing new results one by one into the result table,
// the plates' hit test, the description's scroll and voice; the movie screen's
// still picture, its choice by variable, a click that stops the movie, a
// movie that plays its picture without a sound device and a script's movie
// command that names no movie.
#include <gtest/gtest.h>

#include <string>

#include "data/CNameList.h"
#include "app/WindowMessages.h"
#include "data/CResultData.h"
#include "lib/DemoMovie.h"
#include "modes/extras/CCommonPrintMovie.h"
#include "modes/extras/CCommonPrintResult.h"
#include "platform/CMoviePlayer.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// The dialogs of results 3 and 12 differ by one in colour, so a single pixel tells which of them
// is open.
constexpr uint32_t kPlate = 0x70A0D0, kDialog = 0xE0C040, kStill = 0x336699;

// 40 characters of two bytes each (the screen counts bytes / 2).
const std::string kLongLine(80, 'a');

class Results : public ::testing::Test {
 protected:
  // Must run before anything else in a test, since it sets screen and table. The test's keys are
  // written in front of the shared ones, which fix twelve results and a voice wait of five frames.
  void Open(const std::string& keys) {
    rig.Open("printresultIsDefault 1\r\nresultFlag 1\r\n", [&](CTempGameFolder& f) {
      f.Write("init/printResult.xtx",
              keys +
                  "resultsMax 12\r\nfilenameResultsTag plate\r\nfilenameDialogTag dlg\r\nbackPrintX 700\r\n"
                  "backPrintY 560\r\nbackSizeX 40\r\nbackSizeY 30\r\nbackClickTime 0\r\nokPrintX 100\r\n"
                  "okPrintY 100\r\nokSizeX 60\r\nokSizeY 30\r\nokClickTime 0\r\nokPrintMode 0\r\n"
                  "voiceFlag 1\r\nvoiceStartWait 5\r\n");
      // Block 0 is not read; result 1 has a voice and a long line, result 2 none.
      std::string list = "x x x x x x x x\r\n";
      // Each result takes eight tokens: the second is the voice, and the description lines follow
      // from the third, with "@" for an empty line. A changed number of tokens here would shift
      // the blocks after it.
      list += "- v_result1 " + kLongLine + " @ @ @ - -\r\n";
      list += "- ! short @ @ @ - -\r\n";
      f.Write("zuq/resultDesc.xtx", list);
      // Plates of both pages, with a clear corner at the top left of each plate of row 0.
      for (const char* page : {"sys/plate1", "sys/plate2"}) WriteSolidPicture(f, page, 750, 400, kPlate, 0, 0, 10, 10);
      WriteSolidPicture(f, "sys/dlg03", 460, 260, kDialog);
      WriteSolidPicture(f, "sys/dlg12", 460, 260, kDialog + 1);
    });
    screen = rig.Mode<CCommonPrintResult>(33);
    ASSERT_NE(screen, nullptr);
    table = rig.Game().GetResultData();
    ASSERT_NE(table, nullptr);
  }
  // The point (300, 245) is outside the rectangle that okPrintX and okPrintY would give on the
  // screen, so the button's place is not in screen coordinates. Callers look at the result after
  // both frames, the click and the one without it.
  void ClickOk() {
    rig.Frame(300, 245, true);
    rig.Frame(300, 245);
  }

  CGalleryRig rig;
  CCommonPrintResult* screen = nullptr;
  CResultData* table = nullptr;
};

TEST_F(Results, NewResultsAreAnnouncedInTurnEachOnItsPageAndMarkedInTheTable) {
  Open("");
  // In the table 1 is a new result and 2 one already announced. Result 1 is therefore passed over,
  // and the dialogs come for 3 and then 12.
  table->Set(1, 2);
  table->Set(3, 1);
  table->Set(12, 1);
  rig.Enter(33);
  EXPECT_EQ(screen->PageCount(), 2);
  // OpenDialog() counts from 0, so result 3 is 2 and result 12 is 11, while the table and the
  // picture names count from 1. It is -1 when no dialog is open.
  EXPECT_EQ(screen->OpenDialog(), 2);
  rig.Frame(5, 5);
  EXPECT_EQ(rig.Pixel(200, 150), kDialog) << "the dialog of result 3: \"dlg\" + \"03\"";
  EXPECT_NE(rig.Pixel(30 + 150, 80), kPlate) << "result 2 is not obtained";
  ClickOk();
  // Closing the dialog turns the state from 1 to 2, and the next new result opens in the same
  // step.
  EXPECT_EQ(table->Get(3), 2);
  EXPECT_EQ(screen->OpenDialog(), 11);
  EXPECT_EQ(screen->Page(), 1) << "turned to the page of result 12";
  rig.Frame(5, 5);
  EXPECT_EQ(rig.Pixel(200, 150), kDialog + 1);
  ClickOk();
  EXPECT_EQ(screen->OpenDialog(), -1);
  EXPECT_EQ(table->Get(12), 2);
  EXPECT_EQ(table->IsChanged(), 1);
  rig.Frame(5, 5);
  // On page 1 this same point lies on the plate of result 2. While a dialog is open it shows the
  // dialog's colour instead, so the check also proves that the dialog has gone.
  EXPECT_EQ(rig.Pixel(200, 150), kPlate) << "result 12 (first plate of page 2) is shown now";
  rig.Frame(10, 10, false, true);
  EXPECT_EQ(rig.Mode(), 15);
}

TEST_F(Results, WithoutDialogsANewResultShowsAtOnceAndKeepsItsState) {
  // With dialogFlag 0 nothing turns the state from 1 to 2, so the result still counts as new after
  // it has been shown.
  Open("dialogFlag 0\r\n");
  table->Set(2, 1);
  rig.Enter(33);
  EXPECT_EQ(screen->OpenDialog(), -1);
  rig.Frame(5, 5);
  EXPECT_EQ(rig.Pixel(200, 150), kPlate);
  EXPECT_EQ(table->Get(2), 1);
}

TEST_F(Results, HoverScrollsALongDescriptionAndPlaysTheVoiceAfterItsWait) {
  Open("");
  table->Set(1, 2);
  table->Set(2, 2);
  rig.Enter(33);
  // The point is inside the plate's rectangle but on a clear pixel. That it gives no hover shows
  // that the hit test follows the picture's mask.
  rig.Frame(30, 75);  // the plate's clear corner
  EXPECT_EQ(screen->Hover(), -1);
  rig.Frame(60, 150);
  EXPECT_EQ(screen->Hover(), 0);
  // 40 characters at size 22 and speed 3: (40 - 30) x 22 / 3 frames after the 150-frame wait.
  EXPECT_EQ(screen->ScrollEnd(), 150 + 73);
  // The first hover frame and these four make five without a voice. The sixth starts it, after the
  // voiceStartWait of 5.
  for (int i = 0; i < 4; ++i) rig.Frame(60, 150);
  EXPECT_TRUE(rig.Game().voices.empty());
  rig.Frame(60, 150);
  ASSERT_EQ(rig.Game().voices.size(), 1u);
  EXPECT_EQ(rig.Game().voices[0], "v_result1");
  // With the six frames before, the pointer has now been on the plate for 231 frames, more than
  // the 223 of ScrollEnd(), so the counter must have stopped at its end.
  for (int i = 0; i < 225; ++i) rig.Frame(60, 150);
  EXPECT_EQ(screen->ScrollCounter(), 223);
  int32_t a = 0, b = 0;
  screen->ScrollOffsets(&a, &b);
  // The first offset is in pixels and the second in characters 22 wide. The total of 219 pixels is
  // 9 x 22 + 21, for example.
  EXPECT_EQ(a + 22 * b, 73 * 3) << "the line has moved left by the frames x speed";
  // Moving to another plate starts afresh. "short" has 5 bytes and counts as 2 characters, well
  // below the 30 that are subtracted for a long line, so the end stays at the wait alone.
  rig.Frame(210, 150);
  EXPECT_EQ(screen->Hover(), 1);
  EXPECT_EQ(screen->ScrollEnd(), 150) << "a short description never scrolls";
  // Ten frames are twice the wait, enough for a voice to have started if there were one.
  for (int i = 0; i < 10; ++i) rig.Frame(210, 150);
  EXPECT_EQ(rig.Game().voices.size(), 1u) << "\"!\" plays no voice";
}

TEST(ResultDescription, BlocksOfEightTokensAndCutsOnCharacters) {
  CTempGameFolder folder;
  folder.Write("zuq/desc.xtx", "0 1 2 3 4 5 6 7 - voiceA l1 @ l3 l4 - - - ! m1");
  CNameList list(100);
  ASSERT_EQ(list.LoadFile("zuq\\desc.xtx", 0, 0), 1);
  // Result 0 reads the block at tokens 8 to 15, because the first block is skipped; result 1
  // starts at token 16. The last argument is the number of lines to take.
  const auto a = CCommonPrintResult::ReadDescription(list, 0, 4);
  EXPECT_EQ(a.voice, "voiceA");
  EXPECT_EQ(a.joined, "l1l3l4");
  // The three lines joined make 6 bytes, which count as 3 characters. The "@" between them adds
  // nothing.
  EXPECT_EQ(a.length, 3);
  const auto b = CCommonPrintResult::ReadDescription(list, 1, 4);
  EXPECT_EQ(b.voice, "!");
  EXPECT_EQ(b.joined, "m1") << "tokens past the list are empty lines";
  // Result 5 would start at token 48, far past the end. It reads as a description with no lines
  // and the voice "!", so nothing is played for it.
  const auto c = CCommonPrintResult::ReadDescription(list, 5, 4);
  EXPECT_EQ(c.voice, "!");
  EXPECT_TRUE(c.joined.empty());
  // The literal is split after \xa0 because a hex escape takes every hex digit that follows, and
  // "ab" would be read as part of it. In Shift-JIS the string is four characters in six bytes.
  const std::string mixed = "\x82\xa0" "ab\x82\xa2";  // あ a b い
  // The arguments are the first character and how many to take, counted in characters and not in
  // bytes. A count that runs past the end, as in (3, 5), gives what is left.
  EXPECT_EQ(CCommonPrintResult::VisiblePart(mixed, 1, 2), "ab");
  EXPECT_EQ(CCommonPrintResult::VisiblePart(mixed, 0, 1), "\x82\xa0");
  EXPECT_EQ(CCommonPrintResult::VisiblePart(mixed, 3, 5), "\x82\xa2");
  EXPECT_EQ(CCommonPrintResult::VisiblePart("\x82", 0, 5), "\x82") << "a cut lead byte stays one character";
}

class MovieScreen : public ::testing::Test {
 protected:
  // soundDevice false: the machine has no sound output at all.
  void Open(const std::string& keys, bool movie, bool soundDevice = true) {
    rig.Open("printmovieIsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.host.audio.SetAvailable(soundDevice);
      f.Write("init/PrintMovie.xtx", keys + "nextMode 15\r\nlastWait 3\r\n");
      // The list has one movie, which a variable or a command selects with 1. Zero and numbers
      // past the end are the cases where no movie plays.
      f.Write("spt/movielist.xtx", "clip.wmv 1\r\n");
      testing::WriteVarNames(f, {{1500, "pick"}});
      WriteSolidPicture(f, "sys/bg_movie", 800, 600, kStill);
      if (movie) {
        tools::SMovieFixture m;
        // With half a second for each colour, a picture taken 250 ms after the start still shows
        // the first one.
        m.secondsPerColour = 0.5;
        std::string error;
        ASSERT_TRUE(tools::WriteMovieFixture(f.Path() + "/movie/clip.wmv", m, &error)) << error;
      }
    });
    screen = rig.Mode<CCommonPrintMovie>(27);
    ASSERT_NE(screen, nullptr);
  }
  // Frames until the mode changes, at most limit; the frames it took.
  int FramesUntilLeft(int limit, bool click = false) {
    // The click goes into the first frame alone. The result includes the frame in which the mode
    // changes, and -1 means that the screen was still there after limit frames.
    for (int i = 1; i <= limit; ++i) {
      rig.Frame(10, 10, click && i == 1);
      if (rig.Mode() != 27) return i;
    }
    return -1;
  }

  CGalleryRig rig;
  CCommonPrintMovie* screen = nullptr;
};

TEST_F(MovieScreen, WithoutAPlayableMovieTheStillPictureStaysUntilAClick) {
  Open("movieFileName missing.wmv\r\n", false);
  rig.Enter(27);
  // A codec state of 3 or more stands for a playable movie, as the test with a real clip shows.
  // This one names a file that does not exist and so needs no encoder.
  EXPECT_LT(screen->CodecState(), 3);
  for (int i = 0; i < 5; ++i) rig.Frame(10, 10);
  EXPECT_EQ(rig.Mode(), 27);
  EXPECT_EQ(rig.Pixel(400, 300), kStill);
  EXPECT_EQ(rig.Game().MovieOn(), 0);
  rig.Frame(10, 10, true);
  EXPECT_EQ(screen->Finished(), 1);
  // The click has already been given in the frame above, so just the 3 frames of lastWait remain.
  // Where the click is part of the count, the result is 4.
  EXPECT_EQ(FramesUntilLeft(10), 3) << "lastWait frames after the click";
  EXPECT_EQ(rig.Mode(), 15);
}

TEST_F(MovieScreen, AVariableOfZeroMeansNoMovieAtAll) {
  if (!tools::HaveMovieEncoder()) GTEST_SKIP() << "ffmpeg is not installed";
  Open("selectByVarFlag -1\r\nselectMovieVarName pick\r\ncodecCheckFileName clip.wmv\r\n", true);
  rig.Enter(27);
  EXPECT_EQ(screen->NoMovie(), 1);
  EXPECT_TRUE(screen->Playing().empty());
  // The variable was never set, so it is 0. The screen then leaves in its first frame, without
  // waiting for lastWait.
  EXPECT_EQ(FramesUntilLeft(1), 1);
}

TEST_F(MovieScreen, TheVariableChoosesTheListedMovieAndAClickStopsIt) {
  if (!tools::HaveMovieEncoder()) GTEST_SKIP() << "ffmpeg is not installed";
  Open("selectByVarFlag 1\r\nselectMovieVarName pick\r\ncodecCheckFileName clip.wmv\r\n", true);
  // The variable must be set before Enter, since the movie is chosen on entry and Playing() is
  // checked straight after it.
  rig.Game().SetVar(1500, 1);
  rig.Enter(27);
  EXPECT_GE(screen->CodecState(), 3);
  EXPECT_EQ(screen->Playing(), "movie\\clip.wmv");
  EXPECT_EQ(rig.Game().MovieOn(), 1);
  EXPECT_EQ(rig.Game().GetMoviePlayer()->IsPlaying(), 1);
  rig.Frame(10, 10);
  EXPECT_EQ(rig.Mode(), 27);
  EXPECT_EQ(FramesUntilLeft(10, true), 4) << "the click frame and then lastWait frames";
  EXPECT_EQ(rig.Game().MovieOn(), 0);
  EXPECT_EQ(rig.Game().GetMoviePlayer()->IsPlaying(), 0);
}

// The movie's sound is not heard without a sound device, but its picture
// plays: the screen shows it and, once it has played to its end (1 s), leaves
// by itself as after any movie.
TEST_F(MovieScreen, WithoutASoundDeviceThePicturePlaysToItsEnd) {
  if (!tools::HaveMovieEncoder()) GTEST_SKIP() << "ffmpeg is not installed";
  Open("movieFileName clip.wmv\r\n", true, /*soundDevice=*/false);
  rig.Enter(27);
  EXPECT_EQ(screen->CodecState(), CMoviePlayer::kBuildNoSound);
  EXPECT_EQ(screen->Playing(), "movie\\clip.wmv");
  CMoviePlayer* player = rig.Game().GetMoviePlayer();
  int frames = 0, notified = 0, finishedAt = -1;
  uint32_t early = 0;
  while (rig.Mode() == 27 && frames < 60) {
    ++frames;
    // The clock moves 50 ms a frame, so a movie of 1 s ends after about 20 frames. The bounds of
    // 20 and 25 below allow a few frames for the end to be noticed, and the limit of 60 stops an
    // endless loop.
    rig.Folder().host.clock.Advance(50);
    rig.Frame(10, 10);
    SWindowEvent e;
    // The test hands the window's events to the game itself. All of them are taken from the queue,
    // but just the movie's notification is passed on, and it must come exactly once.
    while (rig.window->PollEvent(&e)) {
      if (e.type != EWindowEvent::kMovieNotify) continue;
      ++notified;
      rig.Game().OnWindowMessage(rig.window, WM_MOVIE_NOTIFY, 0, 0);
    }
    // After five frames 250 ms have passed, halfway through the first colour. The pixel is
    // 0xRRGGBB, so the shift by 16 below leaves red.
    if (frames == 5 && rig.window->LastFrame()) {
      const SCapturedFrame& f = *rig.window->LastFrame();
      early = f.At(f.width / 2, f.height / 2) & 0xFFFFFF;
    }
    // Keeps the first frame in which the movie counts as finished, so that the wait after it can
    // be measured.
    if (finishedAt < 0 && screen->Finished()) finishedAt = frames;
  }
  EXPECT_GT(early >> 16, 0xB0u) << std::hex << early << ": the movie's first colour, red";
  EXPECT_LT(early & 0xFFFF, 0x5050u) << std::hex << early;
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(player->IsFinished());
  EXPECT_GE(finishedAt, 20);
  EXPECT_LE(finishedAt, 25);
  EXPECT_EQ(frames, finishedAt + 3) << "lastWait frames after the end";
  EXPECT_EQ(rig.Mode(), 15);
}

TEST_F(MovieScreen, NoSkipFlagKeepsTheMovieThroughClicks) {
  if (!tools::HaveMovieEncoder()) GTEST_SKIP() << "ffmpeg is not installed";
  Open("noSKipFlag 1\r\nmovieFileName clip.wmv\r\n", true);
  rig.Enter(27);
  // Five clicks, each of which would stop the movie without the flag, leave it playing and
  // unfinished.
  for (int i = 0; i < 5; ++i) rig.Frame(10, 10, true);
  EXPECT_EQ(screen->Finished(), 0);
  EXPECT_EQ(rig.Game().GetMoviePlayer()->IsPlaying(), 1);
}

TEST_F(MovieScreen, AMovieCommandOutsideTheListPlaysNothingAndTheScriptGoesOn) {
  Open("movieFileName clip.wmv\r\n", true);
  const int32_t entry = 5;
  // The command comes before Enter and asks for entry 5 of a list with one entry. It takes
  // precedence over movieFileName, which names a movie that could be played.
  screen->UserCommand(1, &entry);
  rig.Enter(27);
  EXPECT_EQ(screen->NoMovie(), 1);
  EXPECT_TRUE(screen->Playing().empty());
  EXPECT_EQ(rig.Game().GetMoviePlayer()->IsPlaying(), 0);
  // With the script no longer running, one frame must leave the screen not waiting, and the screen
  // must not go to nextMode by itself.
  rig.Game().SetScriptRun(0);
  rig.Frame(10, 10);
  EXPECT_EQ(screen->ScriptWaiting(), 0);
  EXPECT_EQ(rig.Mode(), 27) << "the script decides what follows";
}

}  // namespace
}  // namespace tsumugi
