// The voice library's rows after other screens: the demo played on the headless
// host through the real entry point, the voice library entered straight from
// the extras menu once (its still drawing), then again at the end of paths that
// pass through the movie (clicked away at once, after a few frames, near its
// end, or played to its end) and through screens that print text in sizes of
// their own (the results' scrolling description, the hints' caption, the music
// room, the story's choice). Each time its rows must show what the still
// drawing shows, pixel for pixel: a row printed in the size another screen
// selected last would stand at that size's pitch, cut to the list's 16 rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "platform/CMoviePlayer.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr int32_t kMusicRoom = 8, kMovie = 27, kResults = 33, kHints = 36, kVoices = 44;
// "title": the extras button. "omake": the extras screens' buttons in a
// column on the left, the music room's in the middle, "タイトルへ" below.
constexpr int32_t kTitleExtrasY = 300 + 3 * 55 + 20;
constexpr int32_t kLeftX = 160, kCentreX = 400, kExtrasBackY = 520;
int32_t RowY(int32_t row) { return 180 + 55 * row + 20; }
// "SystemMenu": its last item goes back to the title, after its dialog's yes.
constexpr int32_t kMenuTitleX = 650, kMenuTitleY = 284, kDialogYesX = 290, kDialogYesY = 270;
// The heard bit of "hk0001", whose entry is the library's first row (ひかり「おはよう」).
constexpr int32_t kMorningVoiceBit = 1;
constexpr int kRows = 3;  // "ListenVoice": voicePerPage
constexpr uint32_t kWhite = 0xFFFFFF;

// Row i of the library: a box of 300 x 40 at (100 + 30 i, 200 + 50 i), its
// text in size 16 at the box's corner.
SRect RowBox(int32_t i) { return {100 + 30 * i, 200 + 50 * i, 400 + 30 * i, 240 + 50 * i}; }

// The pixels of each row's box as a frame shows them.
struct SRows {
  std::vector<uint32_t> box[kRows];
  bool taken = false;
};

SRows TakeRows(const SCapturedFrame& f) {
  SRows rows;
  rows.taken = f.width > 0;
  for (int32_t i = 0; i < kRows && rows.taken; ++i) {
    const SRect b = RowBox(i);
    for (int32_t y = b.top; y < b.bottom; ++y)
      for (int32_t x = b.left; x < b.right; ++x) rows.box[i].push_back(f.At(x, y) & 0xFFFFFF);
  }
  return rows;
}

// Where the white text of row i lies in a box taken by TakeRows: the columns
// and rows (from the box's corner) past its last white pixel, and how many there are.
struct SInk {
  int32_t right = 0, bottom = 0, count = 0;
};
SInk InkOf(const SRows& rows, int32_t i) {
  SInk ink;
  const int32_t w = RowBox(i).right - RowBox(i).left;
  for (size_t k = 0; k < rows.box[i].size(); ++k) {
    if (rows.box[i][k] != kWhite) continue;
    ++ink.count;
    ink.right = std::max(ink.right, int32_t(k % size_t(w)) + 1);
    ink.bottom = std::max(ink.bottom, int32_t(k / size_t(w)) + 1);
  }
  return ink;
}

// One stretch of a path: from the screen `from`, after a few frames there, a
// click at (x, y); then, while the game is elsewhere, act with the frames
// spent there (from 1) until it says it has asked to leave. The stretch ends
// when the game is at `to`.
struct SStretch {
  int32_t from, x, y, to;
  int32_t screen;  // the screen the click opens (the stretch must reach it)
  std::function<bool(CDemoPlay&, CGameCallBack&, int)> act;
  bool library = false;  // the voice library: its rows are taken there
};

SStretch TitleToExtras() { return {kTitle, kStartButtonX, kTitleExtrasY, kExtras, kExtras, nullptr}; }
SStretch ExtrasToTitle() { return {kExtras, kCentreX, kExtrasBackY, kTitle, kTitle, nullptr}; }

// The movie, clicked away at its frame clickAt (0: played to its end).
SStretch Movie(int clickAt) {
  return {kExtras, kLeftX, RowY(0), kExtras, kMovie, [clickAt](CDemoPlay& play, CGameCallBack& g, int f) {
            if (clickAt > 0 && f == clickAt) {
              CMoviePlayer* player = g.GetMoviePlayer();
              EXPECT_TRUE(g.MovieOn() && player && player->IsPlaying()) << "the movie plays at its frame " << f;
              play.Click(400, 300);
            }
            return clickAt > 0 && f >= clickAt;
          }};
}

// The results: the dialog of the new result answered, then the pointer over
// the second plate, whose description scrolls below the plates.
SStretch Results() {
  return {kExtras, kLeftX, RowY(5), kExtras, kResults, [](CDemoPlay& play, CGameCallBack&, int f) {
            if (f == 15) play.Click(400, 380);
            if (f == 40) play.RightClick();
            return f >= 40;
          }};
}

// A screen left with a right click after a while.
SStretch Visit(int32_t screen, int32_t x, int32_t y, int stay) {
  return {kExtras, x, y, kExtras, screen, [stay](CDemoPlay& play, CGameCallBack&, int f) {
            if (f == stay) play.RightClick();
            return f >= stay;
          }};
}

// A new game played to its choice, whose rows are printed in the choice's
// size; then the system menu and its way back to the title.
SStretch StoryToTheChoiceAndBack() {
  return {kTitle, kStartButtonX, kStartButtonY, kTitle, kChoice,
          [choiceFrames = 0, menuFrames = 0, waiting = 0](CDemoPlay& play, CGameCallBack& g, int) mutable {
            if (play.AnswerNameEntry()) return false;
            const int32_t mode = g.CurrentModeNumber();
            if (mode == kMessage && play.PageWaiting() && ++waiting % 4 == 0) play.Click(400, 300);
            if (mode == kChoice && ++choiceFrames == 30) play.Key('M');
            if (mode == kMenu) {
              ++menuFrames;
              if (menuFrames == 40) play.Click(kMenuTitleX, kMenuTitleY);
              if (menuFrames == 60) play.Click(kDialogYesX, kDialogYesY);
            }
            return false;
          }};
}

// A path that ends in the voice library.
struct SPath {
  std::string name;
  std::vector<SStretch> stretches;
};

// What the voice library showed at the end of each path.
struct SShown {
  std::string name;
  SRows rows;
};

// Plays the game from its start: the extras menu, the voice library straight
// from it (the still drawing, first in the result), then every path, each
// ending in the voice library, whose rows are taken after a few frames there.
std::vector<SShown> PlayPaths(const std::vector<SPath>& paths, int maxFrames) {
  std::vector<SStretch> plan = {TitleToExtras()};
  std::vector<std::string> names;
  auto library = [&](const std::string& name) {
    names.push_back(name);
    plan.push_back({kExtras, kLeftX, RowY(1), kExtras, kVoices, nullptr, true});
  };
  library("straight from the extras menu");
  for (const SPath& p : paths) {
    plan.insert(plan.end(), p.stretches.begin(), p.stretches.end());
    library(p.name);
  }

  std::vector<SShown> shown;
  CDemoPlay play;
  std::vector<bool> reached(plan.size(), false);
  size_t next = 0;
  bool leftFrom = false, clicked = false, flagSet = false;
  int atFrom = 0, away = 0, asked = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (mode < kTitle) return;  // the start-up modes and the logo
        if (!flagSet) {
          // The story has played the morning voice: its row shows its label.
          if (CCommonSystemFile* file = g.SystemFileObject()) file->SetCharaVoiceFlag(kMorningVoiceBit, 1);
          flagSet = true;
        }
        if (next >= plan.size()) {
          play.Stop();
          return;
        }
        SStretch& s = plan[next];
        if (clicked && mode != s.from) leftFrom = true;
        if (clicked && mode == s.screen) reached[next] = true;
        if (leftFrom && mode == s.to) {
          ++next;
          leftFrom = clicked = false;
          atFrom = away = asked = 0;
          if (next >= plan.size()) play.Stop();
          return;
        }
        if (!clicked) {
          if (mode == s.from && ++atFrom == 25) {
            play.Click(s.x, s.y);
            clicked = true;
          }
          return;
        }
        if (!leftFrom) return;
        ++away;
        if (s.library && mode == kVoices) {
          // The library: its rows once it has stood a few frames, then back.
          if (away == 10) shown.push_back({names[shown.size()], TakeRows(play.Shown())});
          if (away == 12) play.RightClick();
          return;
        }
        if (s.act && !asked) asked = s.act(play, g, away) ? 1 : 0;
      },
      maxFrames);
  EXPECT_EQ(next, plan.size()) << "the plan stopped at its stretch " << next << " of " << plan.size();
  for (size_t k = 0; k < plan.size(); ++k) EXPECT_TRUE(reached[k]) << "stretch " << k << " reached mode " << plan[k].screen;
  return shown;
}

// Every path's rows against the still drawing.
void ExpectRowsAsStill(const std::vector<SPath>& paths, int maxFrames) {
  const std::vector<SShown> shown = PlayPaths(paths, maxFrames);
  ASSERT_EQ(shown.size(), paths.size() + 1);
  const SRows& still = shown[0].rows;
  ASSERT_TRUE(still.taken);
  // The still drawing: ひかり「おはよう」 in size 16 with one pixel between
  // characters, nine cells of 17 pixels, 16 rows high.
  const SInk first = InkOf(still, 0);
  EXPECT_GT(first.count, 9 * 100) << "the first row shows its label";
  EXPECT_LE(first.right, 9 * 17);
  EXPECT_GT(first.right, 8 * 17);
  EXPECT_LE(first.bottom, 16);
  for (size_t p = 1; p < shown.size(); ++p) {
    for (int32_t i = 0; i < kRows; ++i) {
      const std::vector<uint32_t>& a = still.box[i];
      const std::vector<uint32_t>& b = shown[p].rows.box[i];
      int differing = 0;
      for (size_t k = 0; k < a.size() && k < b.size(); ++k) differing += a[k] != b[k];
      const SInk ink = InkOf(shown[p].rows, i), inkStill = InkOf(still, i);
      EXPECT_TRUE(b.size() == a.size() && differing == 0)
          << shown[p].name << ": row " << i << " differs from its still drawing in " << differing
          << " pixels; its text reaches " << ink.right << " x " << ink.bottom << " (" << ink.count
          << " white pixels), the still's " << inkStill.right << " x " << inkStill.bottom << " ("
          << inkStill.count << ")";
    }
  }
}

TEST(DemoVoiceRows, TheRowsAfterTheMovieAndTheExtrasScreensAreTheStillDrawing) {
  ExpectRowsAsStill(
      {
          {"the movie clicked away at once", {Movie(1)}},
          {"the movie clicked away after a few frames", {Movie(8)}},
          {"the movie clicked away near its end", {Movie(74)}},
          {"the movie played to its end", {Movie(0)}},
          {"the hints, then the movie", {Visit(kHints, kLeftX, RowY(2), 20), Movie(8)}},
          {"the music room", {Visit(kMusicRoom, kCentreX, RowY(2), 20)}},
          {"the results' description, then the movie", {Results(), Movie(8)}},
      },
      5000);
}

TEST(DemoVoiceRows, TheRowsAfterTheStorysChoiceAndTheMovieAreTheStillDrawing) {
  ExpectRowsAsStill({{"the story's choice, the title, then the movie",
                      {ExtrasToTitle(), StoryToTheChoiceAndBack(), TitleToExtras(), Movie(8)}}},
                    6000);
}

}  // namespace
}  // namespace tsumugi
