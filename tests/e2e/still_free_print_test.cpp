// Another screen drawing over the story (the status screen's sets over the
// message screen): it keeps what lies under its sets, and the next frame puts
// that back before the story draws its changes. The story's page under the
// status overlay, back from the status screen, shows at every frame what
// whole frames show, and is drawn by its changes: at rest, nothing new.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "e2e/StillScreen.h"
#include "graphics/FullRedraw.h"
#include "host/headless/HeadlessWindowSystem.h"

namespace tsumugi::testing {
namespace {

struct SOverlayRun {
  std::vector<uint64_t> shown;  // a checksum of the picture shown at every frame
  int overlay = 0;              // frames on the page under the overlay
  int byChanges = 0;            // of those, after a frame not drawn whole
  int resting = 0;              // of those, with the pointer resting a while
  int nothingNew = 0;           // of those, after which the window took nothing
};

SOverlayRun PlayUnderOverlay(bool whole) {
  SOverlayRun out;
  uint32_t wholeBefore = 0;  // frames composed whole before this one
  CDemoPlay play;
  WriteSweepStory(play.folder.Path(), StoryFor(ETour::kStatus).c_str());
  int onStatus = 0;
  play.Run(
      [&](CGameCallBack& g, int frame) {
        out.shown.push_back(ShownChecksum(play.Shown()));
        const bool lastWhole = FullRedraw.wholeFrames != wholeBefore;
        wholeBefore = FullRedraw.wholeFrames;
        if (whole) DirtyRectList.fullRedraw = 1;
        const int32_t mode = g.CurrentModeNumber();
        if (onStatus == 0 && (TourOpen(play, g, ETour::kStatus, frame) || mode != kStatusScreen)) return;
        // On the status screen a while, then back to the story's page, with
        // the pointer moving over it, then resting.
        if (++onStatus == 10) play.Click(kStatusBackX, kStatusBackY);
        if (onStatus > 10 && mode == kMessage) {
          ++out.overlay;
          if (!lastWhole) ++out.byChanges;
          if (onStatus <= 40) play.Point(100 + (onStatus % 7) * 90, 150 + (onStatus % 5) * 60);
          if (onStatus > 50) {
            ++out.resting;
            auto* window = dynamic_cast<CHeadlessWindow*>(g.GetWindowHandle());
            if (window && !window->LastUpdateWhole() && window->LastUpdate().empty()) ++out.nothingNew;
          }
        }
        if (onStatus == 90) play.Stop();
      },
      1500);
  return out;
}

TEST(StillFreePrint, TheStoryUnderTheStatusOverlayShowsWhatWholeFramesShow) {
  const SOverlayRun changes = PlayUnderOverlay(false);
  const SOverlayRun whole = PlayUnderOverlay(true);
  ASSERT_GT(changes.overlay, 60) << "the story's page under the overlay was not reached";
  ASSERT_EQ(changes.shown.size(), whole.shown.size());
  for (size_t i = 0; i < changes.shown.size(); ++i) ASSERT_EQ(changes.shown[i], whole.shown[i]) << "frame " << i + 1;
  EXPECT_GT(changes.byChanges, changes.overlay / 2);
  EXPECT_EQ(whole.byChanges, 0);
  // The overlay shows what it showed: a page at rest under it shows nothing new.
  EXPECT_GT(changes.nothingNew, changes.resting / 2);
}

}  // namespace
}  // namespace tsumugi::testing
