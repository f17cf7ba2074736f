// The music room (mode 8) on a whole headless game with its music player:
// the play state mirrored in "listenbgmmode" and "listenbgmnumber", the
// buttons, locks by the music list and by variables, the volume slider, the
// shown time, the spectrum of a tone of known frequency, and a track that ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "lib/OggFixtures.h"
#include "lib/WgqWriter.h"
#include "modes/extras/CCommonListenBGM.h"
#include "platform/CMusicPlayer.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryRig;
using testing::CTempGameFolder;

// Open gives these numbers their names through WriteVarNames, so the room finds the variables by
// name while the tests read them by number. The two must stay in step.
constexpr int32_t kNumberVar = 30, kModeVar = 31, kGateVar = 1500;
// At 1024 points the interleaved left and right values put a tone of f at
// bin f x 1024 / 88200: 2756.25 Hz is bin 32.
constexpr double kToneHz = 2756.25;
constexpr int32_t kToneBin = 32;

class MusicRoom : public ::testing::Test {
 protected:
  // Every test calls this first, because it builds the game and sets room. The test's own keys go
  // in front of a fixed layout, and the clicks in the tests are worked out from that layout's
  // coordinates.
  void Open(const std::string& keys) {
    rig.Open("", [&](CTempGameFolder& f) {
      f.Write("init/ListenBGM.xtx",
              keys +
                  "cursorPrintX 100\r\ncursorPrintY 200\r\ncursorSizeX 300\r\ncursorSizeY 26\r\ncursorNextY 26\r\n"
                  "rew1PrintX 100\r\nrew1PrintY 500\r\nrew1SizeX 40\r\nrew1SizeY 40\r\nrew1ClickTime 0\r\n"
                  "rew1PrintMode 0\r\nplay1PrintX 150\r\nplay1PrintY 500\r\nplay1SizeX 40\r\nplay1SizeY 40\r\n"
                  "play1ClickTime 0\r\nplay1PrintMode 0\r\nff1PrintX 200\r\nff1PrintY 500\r\nff1SizeX 40\r\n"
                  "ff1SizeY 40\r\nff1ClickTime 0\r\nff1PrintMode 0\r\npause1PrintX 250\r\npause1PrintY 500\r\n"
                  "pause1SizeX 40\r\npause1SizeY 40\r\npause1ClickTime 0\r\npause1PrintMode 0\r\nstop1PrintX 300\r\n"
                  "stop1PrintY 500\r\nstop1SizeX 40\r\nstop1SizeY 40\r\nstop1ClickTime 0\r\nstop1PrintMode 0\r\n"
                  "volumePrintX 400\r\nvolumePrintY 500\r\nvolumeSizeX 100\r\nvolumeSizeY 20\r\n"
                  "spectrumPrintFlag 1\r\nspectrumCalcuPoint 1024\r\nbackPrintX 700\r\nbackPrintY 540\r\n"
                  "backSizeX 40\r\nbackSizeY 40\r\nbackClickTime 0\r\n");
      // As the tests read a row, it holds a title, a file name, minutes and seconds. The sixth
      // token ties the track to the music list and the seventh names a variable that locks it. The
      // third row uses "gate", which is 0 until a test sets it.
      f.Write("zuq/listenbgmlist.xtx",
              "One tone 3 25 - * @ -\r\nTwo short 0 1 - @ @ -\r\nThree tone 0 5 - * gate -\r\n");
      // The list is read in pairs, so "short" is the second entry and has number 1, counting from
      // 0. The tone is absent from this list.
      f.Write("spt/bgmlist.xtx", "other a short b\r\n");
      testing::WriteVarNames(f, {{kNumberVar, "listenbgmnumber"}, {kModeVar, "listenbgmmode"}, {kGateVar, "gate"}});
      // The tone is sixteen times as long as the short track, so it is still playing after the few
      // frames of the button tests. Neither length has to agree with the time in the track list.
      f.Write("wgq/tone.wgq", tools::EncodeWgq(tools::SineTone(8 * 44100, 2, 44100, kToneHz, 8000)));
      f.Write("wgq/short.wgq", tools::EncodeWgq(tools::SineTone(44100 / 2, 2, 44100, 440.0, 8000)));
    });
    room = rig.Mode<CCommonListenBGM>(8);
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->TrackCount(), 3);
  }
  // A frame with 50 ms of sound mixed first (so the music's buffer moves).
  void Frame(int32_t x = -1, int32_t y = -1, bool click = false) {
    rig.rig.folder.host.audio.RenderMilliseconds(50);
    rig.Frame(x, y, click);
  }
  // Takes the left edge of a button: 100 rew, 150 play, 200 ff, 250 pause, 300 stop. Each is 40 x
  // 40 at y 500, so the click lands in its centre.
  void Button(int32_t x) { Frame(x + 20, 520, true); }
  int32_t Var(int32_t n) { return rig.Game().GetVar(n); }

  CGalleryRig rig;
  CCommonListenBGM* room = nullptr;
};

TEST_F(MusicRoom, PlayPauseAndStopMirrorTheStateAndTheSpectrumShowsTheTonesBand) {
  Open("");
  rig.Enter(8);
  EXPECT_EQ(Var(kModeVar), 0);
  // The variable counts tracks from 1 while Cursor() and PlayingTrack() count from 0. It already
  // names the track under the cursor before anything plays.
  EXPECT_EQ(Var(kNumberVar), 1);
  EXPECT_EQ(room->ButtonState(CCommonListenBGM::kStop), 1) << "stopped: the stop button is lit";
  // The length is (3 x 60 + 25 + 1) x 1000 ms, one second more than the list says.
  EXPECT_EQ(room->Track(0).lengthMs, 206000) << "3:25 in the list shows 3:26";
  Button(150);
  EXPECT_EQ(room->PlayState(), CCommonListenBGM::kPlaying);
  EXPECT_EQ(Var(kModeVar), 1);
  EXPECT_EQ(Var(kNumberVar), 1);
  EXPECT_EQ(room->ButtonState(CCommonListenBGM::kPlay), 1);
  // Six frames mix 300 ms of sound, far more than the 1024 interleaved values of one spectrum,
  // which are 512 stereo samples or about 12 ms.
  for (int i = 0; i < 6; ++i) Frame();
  // The band holding bin 32 stands highest, well above silence.
  int32_t toneBand = -1;
  // A band covers the bins from first up to, but not including, first + count. Looking the band up
  // keeps the test valid if the division into bands changes.
  for (int32_t b = 0; b < room->BandCount(); ++b) {
    int32_t first = 0, count = 0;
    CCommonListenBGM::BandBins(room->StartBins(), b, room->Points(), &first, &count);
    if (kToneBin >= first && kToneBin < first + count) toneBand = b;
  }
  ASSERT_GE(toneBand, 0);
  // This pointer is read again after later frames, so the test relies on the room keeping its
  // levels in one array that it updates in place.
  const int32_t* levels = room->Levels();
  const int32_t highest = static_cast<int32_t>(std::max_element(levels, levels + room->BandCount()) - levels);
  EXPECT_EQ(highest, toneBand);
  std::string all;
  for (int32_t b = 0; b < room->BandCount(); ++b) all += std::to_string(levels[b]) + " ";
  EXPECT_GT(levels[toneBand], 30) << all;
  for (int32_t b = 0; b < room->BandCount(); ++b) {
    if (b != toneBand) {
      EXPECT_LT(levels[b], 10) << all;
    }
  }
  Button(250);
  EXPECT_EQ(room->PlayState(), CCommonListenBGM::kPaused);
  EXPECT_EQ(Var(kModeVar), 2);
  // A copy is needed here, since levels points at the live array and comparing that with itself
  // would prove nothing.
  const std::vector<int32_t> frozen(levels, levels + room->BandCount());
  Frame();
  Frame();
  EXPECT_EQ(std::vector<int32_t>(levels, levels + room->BandCount()), frozen) << "pausing freezes the levels";
  // The pause button is a toggle: a second press resumes the track.
  Button(250);
  EXPECT_EQ(room->PlayState(), CCommonListenBGM::kPlaying);
  Button(300);
  EXPECT_EQ(room->PlayState(), CCommonListenBGM::kStopped);
  EXPECT_EQ(Var(kModeVar), 0);
  EXPECT_EQ(Var(kNumberVar), 1);
  Frame();
  EXPECT_EQ(levels[toneBand], 0) << "stopped: every band at 0";
}

TEST_F(MusicRoom, LockedTracksPlayNothingAndTheStepsSkipToUnlockedOnes) {
  Open("checklisten 1\r\n");
  rig.Enter(8);
  EXPECT_TRUE(room->Track(0).unlocked);
  EXPECT_EQ(room->Track(1).musicNumber, 1) << "\"@\": its place in the music list";
  EXPECT_FALSE(room->Track(1).unlocked) << "its music was never played in the story";
  EXPECT_FALSE(room->Track(2).unlocked) << "its variable is 0";
  // Rows are 26 high and start at y 200, so row 1 covers 226 to 252 and the click at 236 is inside
  // it. A click on a locked row still moves the cursor there.
  Frame(150, 200 + 26 + 10, true);  // row 1
  EXPECT_EQ(room->Cursor(), 1);
  EXPECT_EQ(room->PlayState(), CCommonListenBGM::kStopped);
  Button(100);  // rew from track 2 onto track 1 and play it
  EXPECT_EQ(room->Cursor(), 0);
  EXPECT_EQ(room->PlayingTrack(), 0);
  Button(100);  // rew on the first track starts it again
  EXPECT_EQ(room->Cursor(), 0);
  EXPECT_EQ(room->PlayState(), CCommonListenBGM::kPlaying);
  Button(200);  // ff: no unlocked track below, so one step onto a locked one
  EXPECT_EQ(room->Cursor(), 1);
  EXPECT_EQ(room->PlayingTrack(), 0) << "the locked track plays nothing";
  // Both kinds of lock are lifted here: the count opens track 1 through its music number, the
  // variable opens track 2. The room is then entered again before the flags are looked at; a
  // change while it stays open is not covered.
  rig.rig.startUp->SystemFile()->AddMusicCount(1);
  rig.Game().SetVar(kGateVar, 1);
  rig.Enter(8);
  EXPECT_TRUE(room->Track(1).unlocked);
  EXPECT_TRUE(room->Track(2).unlocked);
}

TEST_F(MusicRoom, AVariableLocksEvenWithoutChecklistenAndTheSliderRunsFromVolumeMin) {
  Open("");
  CCommonSystemFile* file = rig.rig.startUp->SystemFile();
  // Set before Enter, because the room reads the setting on entry. Volume 90 stands at 50 % of the
  // slider and 80 at 0 %, so one per cent is worth 0.2: 80 + 50 x 0.2 = 90.
  rig.Game().SetSystemParam(100, 90);
  rig.Enter(8);
  EXPECT_TRUE(room->Track(1).unlocked) << "without checklisten the music list locks nothing";
  EXPECT_FALSE(room->Track(2).unlocked);
  EXPECT_EQ(room->Volume(), 90);
  EXPECT_EQ(room->Slider().value, 50);
  // The slider is dragged with the button held, so held must be true during the click frame. The
  // next frame has it released and ends the drag.
  rig.held = true;
  Frame(400, 510, true);  // the slider's left end
  rig.held = false;
  Frame(400, 510);
  EXPECT_EQ(room->Volume(), 80) << "0 % plays at volumeMin, not silent";
  Frame(150, 200 + 52 + 10, true);  // row 2: locked by its variable
  EXPECT_EQ(room->PlayState(), CCommonListenBGM::kStopped);
  Frame(10, 10, false);
  // The fourth argument is a right click, which leaves the room. The volume was 80 at that moment,
  // so the 90 found afterwards shows that the slider's value is not kept.
  rig.Frame(10, 10, false, true);
  EXPECT_EQ(rig.Mode(), 15);
  EXPECT_EQ(file->GetInt(CCommonSystemFile::kMusicVolumeOffset), 90) << "the setting read on entry comes back";
}

TEST_F(MusicRoom, AFinishedTrackReturnsTheRoomToStoppedAndIsNotMarkedHeard) {
  Open("");
  CCommonSystemFile* file = rig.rig.startUp->SystemFile();
  rig.Enter(8);
  // Without checklisten this track is open, and a click on an open row starts it at once, with no
  // need for the play button.
  Frame(150, 200 + 26 + 10, true);  // row 1: the short track
  ASSERT_EQ(room->PlayState(), CCommonListenBGM::kPlaying);
  EXPECT_EQ(room->PlayingTrack(), 1);
  // The limit of 60 frames, 3 s of mixed sound, keeps a track that never ends from hanging the
  // test; the check of the state after the loop then fails.
  for (int i = 0; i < 60 && room->PlayState() == CCommonListenBGM::kPlaying; ++i) Frame();
  EXPECT_EQ(room->PlayState(), CCommonListenBGM::kStopped) << "nothing advances to the next track";
  EXPECT_EQ(file->CheckMusicFlag(1), 0) << "listening in the room is not hearing it in the story";
  EXPECT_EQ(room->ButtonState(CCommonListenBGM::kStop), 1);
  EXPECT_EQ(Var(kModeVar), 0);
  // Stopping leaves the cursor on track 1, so the variable still holds 1 + 1.
  EXPECT_EQ(Var(kNumberVar), 2);
}

}  // namespace
}  // namespace tsumugi
