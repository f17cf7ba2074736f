// Whether a screen a player sits on is drawn by its changes and still shows
// what whole frames show: the demo taken to the screen by its tour (see
// ScreenTour.h) and held there while the pointer rests, points at one place,
// then another, and rests again, played twice, once as it runs and once with
// every frame drawn whole. Every frame must show the same picture in both
// runs; of the frames in which the screen stands still, more than half must
// be drawn by their changes and (unless the screen moves of itself) more than
// half must show nothing new.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/DemoPlay.h"
#include "e2e/ScreenTour.h"
#include "e2e/SweepStory.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"

namespace tsumugi::testing {

struct SStillSpot {
  int32_t x, y;
};

struct SStillCase {
  const char* name;
  ETour tour;
  SStillSpot first, second;  // pointed at in turn, each then held still
  int variant = 0;           // of the tour: which mini-game
  int32_t wheel = 0;         // turned once while the pointer rests on the first point
  bool moving = false;       // the screen moves of itself (a spectrum, a clock): it shows something new
  // Called at every frame on the screen with the frame's number there (from
  // 1), before the pointer's own steps: clicks a description away, answers
  // what the screen asks first. May be empty.
  std::function<void(CDemoPlay&, CGameCallBack&, int)> onScreen = {};
  // Called on the game's folder before the play starts. May be empty.
  std::function<void(CDemoPlay&)> prepare = {};
};

inline std::ostream& operator<<(std::ostream& o, const SStillCase& c) { return o << c.name; }

struct SStillRun {
  std::vector<uint64_t> shown;  // a checksum of the picture shown at every frame
  std::vector<int32_t> modes;   // the screen of every frame
  int onScreen = 0;             // frames on the screen
  int still = 0;                // of those, frames counted as standing still
  int drawnByChanges = 0;       // of those, not drawn whole
  int showedNothingNew = 0;     // of those, after which the window took nothing
};

inline constexpr int kStillStay = 60;  // frames the run stays on the screen
// Frames counted as standing still: the pointer held for a while on a point.
inline bool StillFrame(int r) { return (r > 14 && r <= 25) || (r > 34 && r <= 45) || r > 52; }

// The pointer's steps on the screen, at the r-th frame there: resting away
// from the first point, on it (the wheel turned once there), on the second,
// away again. Between the steps it stands still (StillFrame).
inline void StillPointerStep(CDemoPlay& play, SStillSpot first, SStillSpot second, int32_t wheel, int r) {
  if (r == 1) play.Point(first.x - 100, first.y - 60);
  if (r == 10) play.Point(first.x, first.y);
  if (r == 20 && wheel) play.Wheel(wheel);
  if (r == 30) play.Point(second.x, second.y);
  if (r == 48) play.Point(first.x - 100, first.y - 60);
}

// A case's prepare step: the demo's window raised to 1280 x 720, wider and
// taller than its system pictures and backs, which stay 800 x 600.
inline void RaiseTheWindow(CDemoPlay& play) {
  std::string control = play.folder.Read("init/mainControl.xtx");
  for (const auto& [key, value] : {std::pair{"windowSizeX 800", "windowSizeX 1280"}, {"windowSizeY 600", "windowSizeY 720"}}) {
    const size_t at = control.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    control.replace(at, std::string(key).size(), value);
  }
  play.folder.Write("init/mainControl.xtx", control);
}

inline SStillRun PlayStill(const SStillCase& c, bool whole) {
  SStillRun out;
  CDemoPlay play;
  WriteSweepStory(play.folder.Path(), StoryFor(c.tour).c_str());
  if (c.prepare) c.prepare(play);
  const int32_t target = TargetMode(c.tour);
  uint32_t wholeBefore = 0;  // frames composed whole before this one
  play.Run(
      [&](CGameCallBack& g, int frame) {
        out.shown.push_back(ShownChecksum(play.Shown()));
        const int32_t mode = g.CurrentModeNumber();
        out.modes.push_back(mode);
        // Whether the frame before this one was composed whole.
        const bool lastWhole = FullRedraw.wholeFrames != wholeBefore;
        wholeBefore = FullRedraw.wholeFrames;
        if (whole) DirtyRectList.fullRedraw = 1;
        if (out.onScreen == 0) {
          const bool opening = TourOpen(play, g, c.tour, frame, c.variant);
          if (opening || mode != target) return;
        }
        const int r = ++out.onScreen;
        if (c.onScreen) c.onScreen(play, g, r);
        StillPointerStep(play, c.first, c.second, c.wheel, r);
        if (r > 1 && StillFrame(r - 1) && mode == target) {
          ++out.still;
          if (!lastWhole) ++out.drawnByChanges;
          auto* window = dynamic_cast<CHeadlessWindow*>(g.GetWindowHandle());
          if (window && !window->LastUpdateWhole() && window->LastUpdate().empty()) ++out.showedNothingNew;
        }
        if (r == kStillStay) play.Stop();
      },
      1500);
  return out;
}

// Plays the case both ways into changes and whole, and checks that the
// screen was reached and every frame shows what the whole frame shows.
inline void ExpectWhatWholeFramesShow(const SStillCase& c, SStillRun* changesOut, SStillRun* wholeOut) {
  SStillRun& changes = *changesOut;
  SStillRun& whole = *wholeOut;
  changes = PlayStill(c, false);
  whole = PlayStill(c, true);
  ASSERT_EQ(changes.onScreen, kStillStay) << c.name << ": the screen was not reached";
  ASSERT_EQ(changes.shown.size(), whole.shown.size()) << c.name;
  for (size_t i = 0; i < changes.shown.size(); ++i) {
    ASSERT_EQ(changes.shown[i], whole.shown[i]) << c.name << ": frame " << i + 1 << " in screen " << changes.modes[i]
                                                << " after " << (i > 0 ? changes.modes[i - 1] : -1);
  }
}

// Plays the case both ways and checks it as the header says.
inline void ExpectDrawnByChanges(const SStillCase& c) {
  SStillRun changes, whole;
  ExpectWhatWholeFramesShow(c, &changes, &whole);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_GT(changes.still, kStillStay / 3) << c.name << ": the screen left before it stood still";
  EXPECT_GT(changes.drawnByChanges, changes.still / 2) << c.name;
  if (!c.moving) {
    EXPECT_GT(changes.showedNothingNew, changes.still / 2) << c.name;
  }
  EXPECT_EQ(whole.drawnByChanges, 0) << c.name;
}

}  // namespace tsumugi::testing
