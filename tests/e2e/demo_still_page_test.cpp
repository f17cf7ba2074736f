// A story page that stands still is drawn by what changes on it, not whole:
// the demo played twice up to its sixth page (past a wipe, the character
// layer and the choice), once as it runs and once with every frame drawn whole, shows the same picture at every frame, and the frames of the
// waiting pages draw only their changes (a page that changes nothing shows
// nothing new).
//
// So are the screens a player sits on: the demo toured twice over its title,
// its configuration, load and extras screens and the galleries, and (from a
// new start) over the backlog, the save and status screens over the story,
// its choice and the card screen, once as it runs and once with every frame
// drawn whole, shows the same picture at every frame (the pointer lighting
// buttons, cells and rows, the wheel turning the backlog), and the frames in
// which a screen stands still draw by their changes and mostly show nothing
// new.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "e2e/DemoPlay.h"
#include "e2e/StillScreen.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"

namespace tsumugi::testing {
namespace {

constexpr int kPages = 6;

struct SPlay {
  std::vector<uint64_t> shown;  // a checksum of the picture shown at every frame
  std::vector<int32_t> modes;   // the screen of every frame
  int heldFrames = 0;           // frames of waiting pages past their first ten
  int drawnByChanges = 0;       // of those, frames not drawn whole
  int showedNothingNew = 0;     // of those, frames after which the window took nothing
  int pages = 0;
};

SPlay PlayThrough(bool whole) {
  SPlay out;
  CDemoPlay play;
  int titleFrames = 0, titleAgain = 0, choiceFrames = 0, held = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        out.shown.push_back(ShownChecksum(play.Shown()));
        out.modes.push_back(g.CurrentModeNumber());
        // The frame in progress drawn and shown whole, as every frame was.
        if (whole) DirtyRectList.fullRedraw = 1;
        if (play.AnswerNameEntry() || play.LeaveStatusScreens() || play.AnswerChart()) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode == kTitle) {
          if (out.pages == 0 && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          if (out.pages > 0 && ++titleAgain == 20) play.Stop();
          return;
        }
        if (mode == kChoice) {
          ++choiceFrames;
          if (choiceFrames == 4) play.Point(300, 450);
          if (choiceFrames == 8) play.Click(300, 450);
          return;
        }
        choiceFrames = 0;
        if (!play.PageWaiting()) {
          held = 0;
          return;
        }
        ++held;
        if (held > 10 && held <= 16) {
          ++out.heldFrames;
          // The frame before this one, as it was decided and shown.
          if (!DirtyRectList.fullRedraw) ++out.drawnByChanges;
          auto* window = dynamic_cast<CHeadlessWindow*>(g.GetWindowHandle());
          if (window && !window->LastUpdateWhole() && window->LastUpdate().empty()) ++out.showedNothingNew;
        }
        if (held == 16) {
          if (++out.pages == kPages) return play.Stop();
          play.Click(400, 300);
          held = -1000;
        }
      },
      6000);
  return out;
}

TEST(DemoStillPage, FramesDrawnByTheirChangesShowWhatWholeFramesShow) {
  const SPlay changes = PlayThrough(false);
  const SPlay whole = PlayThrough(true);
  ASSERT_EQ(changes.pages, kPages);
  ASSERT_EQ(changes.shown.size(), whole.shown.size());
  for (size_t i = 0; i < changes.shown.size(); ++i) {
    ASSERT_EQ(changes.shown[i], whole.shown[i]) << "frame " << i + 1 << " in screen " << changes.modes[i] << " after "
                                                << (i > 0 ? changes.modes[i - 1] : -1);
  }
  // Waiting pages are drawn by their changes, most of their frames showing
  // nothing new; drawn whole, none is.
  EXPECT_GT(changes.drawnByChanges, changes.heldFrames / 2);
  EXPECT_GT(changes.showedNothingNew, 0);
  EXPECT_EQ(whole.drawnByChanges, 0);
}

constexpr int32_t kCards = 45;
constexpr int32_t kConfig = 12, kCGChara = 16, kCGGrid = 17, kSceneGrid = 18, kSceneChara = 20, kViewer = 23;

// One stop of the tour: the screen, entered by the tour over the screen
// before it, and where the pointer rests and points while the tour stays.
struct SStop {
  int32_t mode;
  SStillSpot first, second;  // pointed at in turn, each then held still
  int32_t wheel = 0;     // turned once while the pointer rests on the first point
};

// The screens of the tour in its order; the title comes of itself, the
// backlog, the save, status and card screens and the choice over the story.
const std::vector<SStop>& Stops() {
  static const std::vector<SStop> stops = {
      {kTitle, {400, 320}, {400, 375}},
      {kConfig, {380, 420}, {680, 555}},
      {kLoad, {150, 150}, {400, 300}},
      {kExtras, {350, 195}, {100, 195}},
      {kCGChara, {250, 300}, {550, 300}},
      {kCGGrid, {150, 200}, {700, 558}},
      {kViewer, {400, 300}, {700, 500}},
      {kSceneChara, {250, 300}, {550, 300}},
      {kSceneGrid, {180, 260}, {700, 558}},
      {kBackLog, {400, 300}, {700, 560}, 1},
      {kSave, {150, 150}, {400, 300}},
      {kStatusScreen, {400, 300}, {kStatusBackX, kStatusBackY}},
      {kChoice, {300, 450}, {300, 494}},
      {kCards, {300, 200}, {600, 400}},
  };
  return stops;
}


struct SScreenCount {
  int still = 0;            // still frames
  int drawnByChanges = 0;   // of those, not drawn whole
  int showedNothingNew = 0; // of those, after which the window took nothing
};

struct STour {
  std::vector<uint64_t> shown;
  std::vector<int32_t> modes;
  std::map<int32_t, SScreenCount> counts;
  size_t stopsDone = 0;
};

void SeeEverything(CGameCallBack& g) {
  CCGList* cgs = g.GetCGList();
  CCommonSystemFile* file = g.SystemFileObject();
  if (!cgs || !file) return;
  for (int32_t c = 0; c < cgs->ListCount(); ++c) {
    for (int32_t i = 0; i < cgs->CellCount(c); ++i) file->SetCGFlag(c, i);
  }
  if (CSceneCompletion* scenes = g.GetSceneCompletion()) scenes->MarkAllSeen();
  cgs->SetCurrentChara(0);
  cgs->SetCurrentCG(0);
}

// The tour is played in two parts, each from a new start: the screens over
// the title, then from the backlog on those over the story.
size_t FirstStoryStop() {
  const auto& stops = Stops();
  return static_cast<size_t>(
      std::find_if(stops.begin(), stops.end(), [](const SStop& s) { return s.mode == kBackLog; }) - stops.begin());
}

// Plays the stops [first, end) of the tour.
STour PlayTour(bool whole, size_t first, size_t end) {
  STour out;
  out.stopsDone = first;
  CDemoPlay play;
  int r = 0;                 // frames on the current stop
  uint32_t wholeBefore = 0;  // frames composed whole before this one
  int held = 0, titleFrames = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        out.shown.push_back(ShownChecksum(play.Shown()));
        const int32_t mode = g.CurrentModeNumber();
        out.modes.push_back(mode);
        // Whether the frame before this one was composed whole.
        const bool lastWhole = FullRedraw.wholeFrames != wholeBefore;
        wholeBefore = FullRedraw.wholeFrames;
        if (whole) DirtyRectList.fullRedraw = 1;
        if (out.stopsDone == end) return play.Stop();
        const SStop& stop = Stops()[out.stopsDone];
        if (play.AnswerNameEntry() || play.AnswerChart()) return;
        auto enter = [&](int32_t next) {
          g.SetNextMode(next);
          g.ApplyModeChange();
          SetAllPrintFlag();
        };
        if (mode != stop.mode) {
          r = 0;
          // Reading the story up to the screen the stop opens over it.
          titleFrames = mode == kTitle ? titleFrames + 1 : 0;
          if (mode == kTitle && out.stopsDone > 0 && stop.mode == kBackLog) {
            if (titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          } else if (mode == kMessage && play.PageWaiting()) {
            if (++held == 6) {
              held = 0;
              if (stop.mode == kChoice) {
                play.Click(400, 300);
              } else if (stop.mode == kStatusScreen || stop.mode == kCards) {
                g.SetModeReturnMode(stop.mode, kMessage);
                enter(stop.mode);
              } else {
                enter(g.OpenSystemMode(stop.mode, kMessage));
              }
            }
          } else if (mode == kMessage) {
            held = 0;
          } else if (stop.mode == kConfig || stop.mode == kLoad) {
            enter(g.OpenSystemMode(stop.mode, kTitle));
          } else if (stop.mode == kExtras) {
            enter(kExtras);
          } else if (stop.mode >= kCGChara && stop.mode <= kViewer) {
            // The galleries with every picture and scene seen, from the first character.
            SeeEverything(g);
            enter(stop.mode);
          } else if (stop.mode == kBackLog && mode != kTitle && mode != kMessage) {
            enter(kTitle);
          }
          return;
        }
        ++r;
        StillPointerStep(play, stop.first, stop.second, stop.wheel, r);
        if (r > 1 && StillFrame(r - 1)) {
          SScreenCount& c = out.counts[mode];
          ++c.still;
          if (!lastWhole) ++c.drawnByChanges;
          auto* window = dynamic_cast<CHeadlessWindow*>(g.GetWindowHandle());
          if (window && !window->LastUpdateWhole() && window->LastUpdate().empty()) ++c.showedNothingNew;
        }
        if (r == kStillStay) {
          ++out.stopsDone;
          r = 0;
          // Back from the screens over the story, to the story.
          if (mode == kBackLog || mode == kSave) play.RightClick();
          if (mode == kStatusScreen) play.Click(kStatusBackX, kStatusBackY);
          if (mode == kChoice) play.Click(Stops()[out.stopsDone - 1].first.x, Stops()[out.stopsDone - 1].first.y);
        }
      },
      4000);
  return out;
}

// The part of the tour: 0 over the title, 1 over the story.
class DemoStillScreens : public ::testing::TestWithParam<int> {};

TEST_P(DemoStillScreens, FramesDrawnByTheirChangesShowWhatWholeFramesShow) {
  const size_t first = GetParam() == 0 ? 0 : FirstStoryStop();
  const size_t end = GetParam() == 0 ? FirstStoryStop() : Stops().size();
  ASSERT_LT(first, end);
  const STour changes = PlayTour(false, first, end);
  const STour whole = PlayTour(true, first, end);
  ASSERT_EQ(changes.stopsDone, end);
  ASSERT_EQ(changes.shown.size(), whole.shown.size());
  for (size_t i = 0; i < changes.shown.size(); ++i) {
    ASSERT_EQ(changes.shown[i], whole.shown[i]) << "frame " << i + 1 << " in screen " << changes.modes[i] << " after "
                                                << (i > 0 ? changes.modes[i - 1] : -1);
  }
  // Every screen of the tour standing still is drawn by its changes, most of
  // its frames showing nothing new; drawn whole, none is.
  for (size_t s = first; s < end; ++s) {
    const SStop& stop = Stops()[s];
    const SScreenCount& c = changes.counts.at(stop.mode);
    EXPECT_GT(c.drawnByChanges, c.still / 2) << "screen " << stop.mode;
    EXPECT_GT(c.showedNothingNew, c.still / 2) << "screen " << stop.mode;
    EXPECT_EQ(whole.counts.at(stop.mode).drawnByChanges, 0) << "screen " << stop.mode;
  }
}

INSTANTIATE_TEST_SUITE_P(Tour, DemoStillScreens, ::testing::Values(0, 1), [](const auto& info) {
  return std::string(info.param == 0 ? "OverTheTitle" : "OverTheStory");
});

}  // namespace
}  // namespace tsumugi::testing
