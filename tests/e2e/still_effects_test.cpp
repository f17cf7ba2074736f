// Layers whose effect stands still leave a still story page drawn by its
// changes: a story of the test's own shows one page for each kind of effect
// that can stand (screen filters on a layer of their own, colour effects on a
// picture layer), its strength moving while the page comes in and standing
// while it waits, then a standing filter on the top layer over the message
// text as it comes in, and a filter whose curve draws a random factor. Played
// twice, once as it runs and once with every frame drawn whole, it shows the
// same picture at every frame; once the effects stand, the waiting pages are
// not drawn whole and most of their frames show nothing new, but the random
// curve's page is drawn whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/StillStory.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"

namespace tsumugi::testing {
namespace {

struct SCase {
  const char* lines;  // script lines run before the page
  const char* page;   // the page's text
  bool stands;        // its waiting frames are drawn by their changes
};

// Layer 10 has no picture: a screen filter there filters the sky and the
// square under it. Every effect runs 20 frames, then stands at its end. Each
// case is played in a game of its own.
const std::vector<SCase>& Cases() {
  static const std::vector<SCase> cases = {
      {"  effect 10, 128, 20, 0, 0, 60, 0\n", "セピアの層。", true},
      {"  effect 10, 129, 20, 0, 0, 70, 10\n", "灰色の層。", true},
      {"  effect 10, 20, 20, 40, -30, 10\n", "明るい層。", true},
      {"  effect 10, 31, 20, 0, 0, 30, 0\n", "反転の層。", true},
      {"  effect 10, 33, 20, 0, 60, 0, 0\n", "浮き彫りの層。", true},
      {"  effect 10, 50, 20, 0, 0, 0, 90, 60, 30\n", "階調の層。", true},
      {"  effect 10, 0\n  effect 5, 99, 20, 60, 0, -60, 0, 0, 0\n", "色を足す絵。", true},
      {"  effect 5, 120, 20, 80, -40, 40, 0, 0, 0, 1, 0, 0, 3, 5, 1\n", "色の釣り合い。", true},
      {"  effect 5, 131, 20, -60, 0\n", "暗くする絵。", true},
      {"  effect 5, 8, 20, 40\n", "半透明の絵。", true},
      {"  effect 5, 9, 20, 30, 100\n", "薄れる絵。", true},
      {"  effect 5, 125, 20, 6, 6, 100, 0\n", "ぼやけた絵。", true},
      {"  effect 5, 0\n  loaddwq 6, \"bgramp\"\n  effect 6, 36, 20\n", "広がる空。", true},
      {"  effect 6, -1\n  effect 31, 128, 20, 0, 0, 80, 80\n", "文字の上の層は、現れる文字にもかかる。", true},
      {"  effect 31, 0\n  effect 10, 129, 20, 200, 0, 80, 0\n", "揺れる灰色。", false},
      {"  effect 10, 0\n  effect 5, 64, 20, 30, 0, 0, 0, 120, 80\n", "回る絵。", true},
      {"  effect 5, 65, 20, 0, 0, 150, 80, 100, 100\n", "伸びる絵。", true},
      {"  effect 5, 67, 20, 40, 80, 100, 100, 0, 0, 100, 100\n", "傾く絵。", true},
      {"  effect 5, 0\n  loaddwq 6, \"bgramp\"\n  effect 6, 37, 20, 200, 150, 400, 300\n", "寄る空。", true},
      {"  loaddwq 6, \"bgramp\"\n"
       "  effect 6, 122, 20, 200, 150, 400, 300, 0, 0, 100, 100, 400, 300, -60, -40, 0, 600, 100, -60, -40, 0, 0, 4\n",
       "切り口の空。", true},
  };
  return cases;
}

std::string StorySource(const SCase& c) {
  return std::string("  loaddwq 0, \"bgramp\"\n  loaddwq 5, \"chramp\"\n") + c.lines + "  msg \"" + c.page +
         "\"\n  endcall\n";
}

struct SPage {
  int held = 0;        // waiting frames after the effect has stood for a while
  int whole = 0;       // of those, frames drawn whole
  int nothingNew = 0;  // of those, frames that presented nothing
};

struct SPlay {
  std::vector<uint64_t> shown;
  std::vector<std::string> pages;  // the page of every frame
  SPage seen;
  bool read = false;  // the page was read to its end
};

constexpr int kHeld = 40, kStoodAfter = 24;

// The case's game, written once for both plays to start from a copy of.
void WriteRampGame(const SCase& c, const CEmptySource& game) {
  CTempGameFolder folder;
  ASSERT_NO_FATAL_FAILURE(WriteRampStory(folder, StorySource(c)));
  std::filesystem::copy(folder.Path(), game.Path(), std::filesystem::copy_options::recursive);
}

SPlay PlayThrough(const CEmptySource& game, bool whole) {
  SPlay out;
  CDemoPlay play(game.Path());
  int titleFrames = 0, held = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        out.shown.push_back(ShownChecksum(play.Shown()));
        out.pages.push_back(play.Page());
        // A frame drawn whole has drawn the sky over the mark left in its
        // corner (a value no drawing gives, never presented: a frame drawn by
        // its changes does not touch the corner).
        const bool drewWhole = ScreenPixels.pixels && ScreenCorner() != kCornerMark;
        if (whole) DirtyRectList.fullRedraw = 1;
        if (!whole && ScreenPixels.pixels && play.PageWaiting() && held + 1 < kHeld) ScreenCorner() = kCornerMark;
        if (g.CurrentModeNumber() == kTitle) {
          if (!out.read && ++titleFrames == 25) play.Click(400, 320);
          if (out.read) play.Stop();
          return;
        }
        if (!play.PageWaiting()) {
          held = 0;
          return;
        }
        if (++held > kStoodAfter && !out.read) {
          // The frame before this one, as the window took it.
          SPage& p = out.seen;
          auto* window = dynamic_cast<CHeadlessWindow*>(g.GetWindowHandle());
          ++p.held;
          if (drewWhole) ++p.whole;
          if (window && !window->LastUpdateWhole() && window->LastUpdate().empty()) ++p.nothingNew;
        }
        if (held == kHeld) {
          out.read = true;
          play.Click(400, 300);
          held = -1000;
        }
      },
      3000);
  return out;
}

class StillEffects : public ::testing::TestWithParam<size_t> {};

TEST_P(StillEffects, StandingLayersDrawByChangesAndShowWhatWholeFramesShow) {
  const SCase& k = Cases()[GetParam()];
  SCOPED_TRACE(k.page);
  CEmptySource game;
  ASSERT_NO_FATAL_FAILURE(WriteRampGame(k, game));
  const SPlay changes = PlayThrough(game, false);
  const SPlay whole = PlayThrough(game, true);
  ASSERT_TRUE(changes.read);
  ASSERT_NO_FATAL_FAILURE(ExpectSameFrames(changes.shown, whole.shown, changes.pages));
  const SPage& p = changes.seen;
  ASSERT_EQ(p.held, kHeld - kStoodAfter);
  if (k.stands) {
    EXPECT_EQ(p.whole, 0);
    EXPECT_GT(p.nothingNew, p.held / 2);
  } else {
    EXPECT_EQ(p.whole, p.held);
  }
}

INSTANTIATE_TEST_SUITE_P(Layers, StillEffects, ::testing::Range<size_t>(0, Cases().size()));

}  // namespace
}  // namespace tsumugi::testing
