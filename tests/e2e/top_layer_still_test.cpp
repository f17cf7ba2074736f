// A top layer that stands still while the text comes in under it leaves those
// frames drawn by their changes: a story of the test's own puts, for each kind
// of top layer that draws over the changes again (a translucent picture, a
// fill, the negative, grey and sepia filters), a page that lets the layer come
// to stand, then a long page whose text comes in under it. Played twice, once
// as it runs and once with every frame drawn whole, it shows the same picture
// at every frame, and the frames of the text coming in under the standing top
// layer are drawn by their changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/StillStory.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi::testing {
namespace {

struct SCase {
  const char* lines;  // script lines that set the top layer
  const char* page;   // the page whose text comes in under it
};

const std::vector<SCase>& Cases() {
  static const std::vector<SCase> cases = {
      {"  loaddwq 31, \"veil\"\n", "絵の下で、文字が一つずつ現れてくる。絵は動かない。"},
      {"  clearlayer 31\n  effect 31, 54, 20, 40, 80, 120\n", "塗りの下で、文字が一つずつ現れてくる。色は動かない。"},
      {"  effect 31, 31, 20, 0, 0, 80, 0\n", "反転の下で、文字が一つずつ現れてくる。反転は動かない。"},
      {"  effect 31, 129, 20, 0, 0, 70, 0\n", "灰色の下で、文字が一つずつ現れてくる。灰色は動かない。"},
      {"  effect 31, 128, 20, 0, 0, 80, 80\n", "セピアの下で、文字が一つずつ現れてくる。色は動かない。"},
  };
  return cases;
}

constexpr const char* kStandPage = "上の層が止まる。";

std::string StorySource() {
  std::string s =
      "  loaddwq 0, \"bgramp\"\n"
      "  loaddwq 5, \"chramp\"\n";
  for (const SCase& c : Cases()) s += std::string(c.lines) + "  msg \"" + kStandPage + "\"\n  msg \"" + c.page + "\"\n";
  return s + "  endcall\n";
}

// A screen-sized picture for the top layer, half see-through in bands that
// cross the text, opaque in others.
tools::SDwqPicture Veil() {
  tools::SDwqPicture p = Ramp(800, 600, 170);
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 800; ++x) p.mask[size_t(y) * 800 + x] = uint8_t((x / 40) % 3 == 0 ? 255 : (x + y) % 200);
  return p;
}

struct SPlay {
  std::vector<uint64_t> shown;
  std::vector<std::string> pages;  // the page of every frame
  std::vector<int> coming, whole;  // per case: frames of its text coming in, and of those drawn whole
};

SPlay PlayThrough(bool whole) {
  SPlay out;
  out.coming.assign(Cases().size(), 0);
  out.whole.assign(Cases().size(), 0);
  CEmptySource empty;
  CDemoPlay play(empty.Path());
  EXPECT_NO_FATAL_FAILURE(WriteRampStory(play.folder, StorySource(), {{"ch/veil.dwq", Veil()}}));
  int titleFrames = 0, held = 0, started = 0;
  size_t page = 0;       // pages passed, two per case
  size_t marked = SIZE_MAX;  // the case whose frame before this one was marked
  play.Run(
      [&](CGameCallBack& g, int) {
        out.shown.push_back(ShownChecksum(play.Shown()));
        out.pages.push_back(play.Page());
        // The frame before this one, marked: drawn whole or by its changes.
        if (marked != SIZE_MAX) {
          ++out.coming[marked];
          if (ScreenCorner() != kCornerMark) ++out.whole[marked];
          marked = SIZE_MAX;
        }
        if (whole) DirtyRectList.fullRedraw = 1;
        if (g.CurrentModeNumber() == kTitle) {
          if (page == 0 && ++titleFrames == 25) play.Click(400, 320);
          if (page > 0) play.Stop();
          return;
        }
        const size_t c = page / 2;
        if (g.CurrentModeNumber() != kMessage || c >= Cases().size()) return;
        if (!play.PageWaiting()) {
          held = 0;
          // The text of the second page coming in (its first frames clear
          // the window whole).
          if (page % 2 == 1 && play.Page() == Cases()[c].page && ++started > 2 && !whole && ScreenPixels.pixels) {
            ScreenCorner() = kCornerMark;
            marked = c;
          }
          return;
        }
        // The first page of a case waits until the layer has stood a while.
        if (++held == (page % 2 == 0 ? 30 : 4)) {
          ++page;
          started = 0;
          play.Click(400, 300);
          held = -1000;
        }
      },
      4000);
  return out;
}

TEST(TopLayerStill, TextComingInUnderAStandingTopLayerIsDrawnByItsChanges) {
  const SPlay changes = PlayThrough(false);
  const SPlay whole = PlayThrough(true);
  ASSERT_NO_FATAL_FAILURE(ExpectSameFrames(changes.shown, whole.shown, changes.pages));
  for (size_t c = 0; c < Cases().size(); ++c) {
    SCOPED_TRACE(Cases()[c].page);
    EXPECT_GE(changes.coming[c], 5);
    EXPECT_EQ(changes.whole[c], 0);
  }
}

}  // namespace
}  // namespace tsumugi::testing
