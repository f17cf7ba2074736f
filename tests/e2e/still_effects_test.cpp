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
#include <string>
#include <vector>

#include "e2e/DemoPlay.h"
#include "e2e/StoryPathsGame.h"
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
// square under it. Every effect runs 20 frames, then stands at its end.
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
      {"  effect 6, 122, 20, 200, 150, 400, 300, 0, 0, 100, 100, 400, 300, -60, -40, 0, 600, 100, -60, -40, 0, 0, 4\n",
       "切り口の空。", true},
  };
  return cases;
}

std::string StorySource() {
  std::string s =
      "  loaddwq 0, \"bgramp\"\n"
      "  loaddwq 5, \"chramp\"\n";
  for (const SCase& c : Cases()) s += std::string(c.lines) + "  msg \"" + c.page + "\"\n";
  return s + "  endcall\n";
}

// A picture of colours that change across it, so that a filter drawn twice
// or not at all shows.
tools::SDwqPicture Ramp(int32_t w, int32_t h, int shift) {
  tools::SDwqPicture p = SolidPicture(w, h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      p.pixels[size_t(y) * w + x] = Rgb((x * 255 / w + shift) & 0xFF, (y * 255 / h) & 0xFF, (x + y + shift) & 0xFF);
  return p;
}

void WriteGame(const CTempGameFolder& folder) {
  ASSERT_NO_FATAL_FAILURE(WriteStoryGame(folder));
  // Every layer for the script, the top one too.
  folder.Write("init/game.xtx", ListText("highVersion 0\nmiddleVersion 1\nlowVersion 0\nsaveFolderType 0\n"
                                         "layerExpand 32\n"));
  tools::SAssembled a = tools::AssembleScript(StorySource(), "story.sps");
  ASSERT_TRUE(a.Ok()) << a.errors[0];
  folder.Write("spt/story.spt", tools::ScriptFileBytes(a));
  std::string error;
  for (const auto& [path, picture] : {std::pair{"dwq/bg/bgramp.dwq", Ramp(800, 600, 0)},
                                      std::pair{"dwq/ch/chramp.dwq", Ramp(240, 300, 90)}}) {
    const std::vector<uint8_t> bytes = tools::BuildDwq(picture, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    folder.Write(path, bytes);
  }
}

uint64_t Checksum(const SCapturedFrame& f) {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t p : f.pixels) h = (h ^ (p & 0xFFFFFF)) * 1099511628211ull;
  return h;
}

struct SPage {
  int held = 0;        // waiting frames after the effect has stood for a while
  int whole = 0;       // of those, frames drawn whole
  int nothingNew = 0;  // of those, frames that presented nothing
};

struct SPlay {
  std::vector<uint64_t> shown;
  std::vector<std::string> pages;  // the page of every frame
  std::vector<SPage> seen;
};

constexpr int kHeld = 40, kStoodAfter = 24;
constexpr uint32_t kMark = 0xA5000000u;

// The screen's bottom right pixel: the sky, away from the cursors and the window.
uint32_t& Corner() { return ScreenPixels.pixels[size_t(ScreenPixels.width) * ScreenPixels.height - 1]; }

SPlay PlayThrough(bool whole) {
  SPlay out;
  out.seen.resize(Cases().size());
  CEmptySource empty;
  CDemoPlay play(empty.Path());
  EXPECT_NO_FATAL_FAILURE(WriteGame(play.folder));
  int titleFrames = 0, held = 0;
  size_t page = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        out.shown.push_back(Checksum(play.Shown()));
        out.pages.push_back(play.Page());
        // A frame drawn whole has drawn the sky over the mark left in its
        // corner (a value no drawing gives, never presented: a frame drawn by
        // its changes does not touch the corner).
        const bool drewWhole = ScreenPixels.pixels && Corner() != kMark;
        if (whole) DirtyRectList.fullRedraw = 1;
        if (!whole && ScreenPixels.pixels && play.PageWaiting() && held + 1 < kHeld) Corner() = kMark;
        if (g.CurrentModeNumber() == kTitle) {
          if (page == 0 && ++titleFrames == 25) play.Click(400, 320);
          if (page > 0) play.Stop();
          return;
        }
        if (!play.PageWaiting()) {
          held = 0;
          return;
        }
        if (++held > kStoodAfter && page < out.seen.size()) {
          // The frame before this one, as the window took it.
          SPage& p = out.seen[page];
          auto* window = dynamic_cast<CHeadlessWindow*>(g.GetWindowHandle());
          ++p.held;
          if (drewWhole) ++p.whole;
          if (window && !window->LastUpdateWhole() && window->LastUpdate().empty()) ++p.nothingNew;
        }
        if (held == kHeld) {
          ++page;
          play.Click(400, 300);
          held = -1000;
        }
      },
      3000);
  return out;
}

TEST(StillEffects, StandingLayersDrawByChangesAndShowWhatWholeFramesShow) {
  const SPlay changes = PlayThrough(false);
  const SPlay whole = PlayThrough(true);
  ASSERT_EQ(changes.shown.size(), whole.shown.size());
  for (size_t i = 0; i < changes.shown.size(); ++i) {
    ASSERT_EQ(changes.shown[i], whole.shown[i]) << "frame " << i + 1 << " on page " << changes.pages[i];
  }
  for (size_t c = 0; c < Cases().size(); ++c) {
    const SCase& k = Cases()[c];
    const SPage& p = changes.seen[c];
    SCOPED_TRACE(k.page);
    ASSERT_EQ(p.held, kHeld - kStoodAfter);
    if (k.stands) {
      EXPECT_EQ(p.whole, 0);
      EXPECT_GT(p.nothingNew, p.held / 2);
    } else {
      EXPECT_EQ(p.whole, p.held);
    }
  }
}

}  // namespace
}  // namespace tsumugi::testing
