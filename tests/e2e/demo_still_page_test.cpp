// A story page that stands still is drawn by what changes on it, not whole:
// the demo played twice up to its sixth page (past a wipe, the character
// layer and the choice), once as it runs and once with every frame drawn whole, shows the same picture at every frame, and the frames of the
// waiting pages draw only their changes (a page that changes nothing shows
// nothing new).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "e2e/DemoPlay.h"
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

uint64_t Checksum(const SCapturedFrame& f) {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : f.pixels) h = (h ^ (p & 0xFFFFFF)) * 1099511628211ull;
  return h;
}

SPlay PlayThrough(bool whole) {
  SPlay out;
  CDemoPlay play;
  int titleFrames = 0, titleAgain = 0, choiceFrames = 0, held = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        out.shown.push_back(Checksum(play.Shown()));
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

}  // namespace
}  // namespace tsumugi::testing
