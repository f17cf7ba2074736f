// Another screen drawing over the story (the status screen's sets over the
// message screen): nothing puts back what lay under it, so the frames it
// draws on are drawn whole. The story's page under the status overlay, back
// from the status screen, shows at every frame what whole frames show.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "e2e/StillScreen.h"

namespace tsumugi::testing {
namespace {

std::vector<uint64_t> PlayUnderOverlay(bool whole, int* overlayFrames) {
  std::vector<uint64_t> shown;
  CDemoPlay play;
  WriteSweepStory(play.folder.Path(), StoryFor(ETour::kStatus).c_str());
  int onStatus = 0;
  play.Run(
      [&](CGameCallBack& g, int frame) {
        shown.push_back(ShownChecksum(play.Shown()));
        if (whole) DirtyRectList.fullRedraw = 1;
        const int32_t mode = g.CurrentModeNumber();
        if (onStatus == 0 && (TourOpen(play, g, ETour::kStatus, frame) || mode != kStatusScreen)) return;
        // On the status screen a while, then back to the story's page, with
        // the pointer moving over it.
        if (++onStatus == 10) play.Click(kStatusBackX, kStatusBackY);
        if (onStatus > 10 && mode == kMessage) {
          ++*overlayFrames;
          play.Point(100 + (onStatus % 7) * 90, 150 + (onStatus % 5) * 60);
        }
        if (onStatus == 70) play.Stop();
      },
      1500);
  return shown;
}

TEST(StillFreePrint, TheStoryUnderTheStatusOverlayShowsWhatWholeFramesShow) {
  int overlay = 0, overlayWhole = 0;  // frames on the page under the overlay
  const std::vector<uint64_t> changes = PlayUnderOverlay(false, &overlay);
  const std::vector<uint64_t> whole = PlayUnderOverlay(true, &overlayWhole);
  ASSERT_GT(overlay, 30) << "the story's page under the overlay was not reached";
  ASSERT_EQ(changes.size(), whole.size());
  for (size_t i = 0; i < changes.size(); ++i) ASSERT_EQ(changes[i], whole[i]) << "frame " << i + 1;
}

}  // namespace
}  // namespace tsumugi::testing
