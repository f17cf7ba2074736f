/*
 * Runs the screen filters on small test screens and compares whole pixel buffers, so a wrong
 * value, a missed pixel and a stray write all show up. Constructing a CAllGraphics fills the
 * global filter pointers and deleting it clears them, so the filters can be called only in
 * between. They draw on the current screen described by ScreenPixels, which is why a CTestScreen
 * has to exist before a filter is applied. Exact values are pinned on the whole-screen forms
 * first; the rectangle forms are then judged against those, and the fast pixel kernels against
 * their scalar counterparts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "graphics/CAllGraphics.h"
#include "graphics/PixelRuns.h"
#include "graphics/ScreenPixels.h"
#include "graphics/filters/CAddSub.h"
#include "graphics/filters/CFade.h"
#include "graphics/filters/CFillScreen.h"
#include "graphics/filters/CGrey.h"
#include "graphics/filters/CLayerGrey.h"
#include "graphics/filters/CLayerSepia.h"
#include "graphics/filters/CMulti.h"
#include "graphics/filters/CNega.h"
#include "support/TestScreen.h"

namespace tsumugi {
namespace {

using testing::CTestScreen;

// Takes pixels row by row without padding, so the vector needs at least width x height entries.
// Spare rows are left alone, which keeps SpareRowsUntouched meaningful after a refill.
void SetVisible(CTestScreen& screen, const std::vector<uint32_t>& pixels) {
  for (int32_t y = 0; y < screen.Height(); ++y) {
    for (int32_t x = 0; x < screen.Width(); ++x) screen.At(x, y) = pixels[static_cast<size_t>(y) * screen.Width() + x];
  }
}

// A distinct pixel per position, X byte included.
std::vector<uint32_t> Pattern(size_t n, uint32_t seed) {
  // The seed alone fixes the sequence, so a failing comparison shows the same pixels again on the
  // next run.
  std::mt19937 rng(seed);
  std::vector<uint32_t> v(n);
  for (auto& p : v) p = rng();
  return v;
}

// Owns one filter set per test. The tests use it through the global pointers, not through set_,
// which is kept only for the deletion.
class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override { set_ = new CAllGraphics(); }
  void TearDown() override { delete set_; }
  CAllGraphics* set_ = nullptr;
};

// One pixel value before and after a filter. The lambda looks up the global filter pointer when it
// runs, so it needs the fixture's set alive at that moment.
struct SFilterCase {
  const char* name;
  uint32_t before;  // 0xXXRRGGBB
  std::function<void()> apply;
  uint32_t after;
};

TEST_F(FilterTest, WholeScreenFormsGiveExactValues) {
  // Addsub takes 0x80 + 100 to 0xE4 and 0x80 - 50 to 0x4E, which blue repeats. In multi, -1
  // repeats the percentage before it but -20 counts as 0; 50 % of 255 rounds down to 127. Layer
  // grey at weight 128 mixes half of pure blue with half of its grey 0x1C: (28 x 128 + 255 x 128)
  // >> 8 = 141 = 0x8D in blue, and 14 = 0x0E in the other bytes. A fade at 100 % still turns 255
  // into 254, in the X byte too.
  const SFilterCase cases[] = {
      {"grey white", 0x00FFFFFF, [] { TheGrey->Apply(); }, 0x00FDFDFD},
      {"grey blue, X cleared", 0xAB0000FF, [] { TheGrey->Apply(); }, 0x001C1C1C},
      {"addsub blue repeats green", 0x7F808080, [] { TheAddSub->Apply(100, -50, CAddSub::kRepeat); }, 0x7FE44E4E},
      {"addsub saturates", 0x00F00A80, [] { TheAddSub->Apply(300, -300, 0); }, 0x00FF0080},
      {"multi", 0x55FF8040, [] { TheMulti->Apply(50, -1, -1); }, 0x007F4020},
      {"multi clamps percents", 0x00FFFFFF, [] { TheMulti->Apply(150, -20, 50); }, 0x00FF007F},
      {"fade half to white", 0x00000000, [] { TheFade->Apply(50, 255, -1, -1, -1); }, 0x007F7F7F},
      {"fade full screen keeps 254", 0xFFFFFFFF, [] { TheFade->Apply(100, 0, 0, 0, 0); }, 0xFEFEFEFE},
      {"fade clamps", 0xFFFFFFFF, [] { TheFade->Apply(250, 0, 0, 0, -1); }, 0xFEFEFEFE},
      {"fade negative colour", 0x00808080, [] { TheFade->Apply(100, -255, 0, 255, 100); }, 0x00007FFF},
      {"nega keeps X", 0x12345678, [] { TheNega->Apply(); }, 0x12CBA987},
      {"sepia weight 0", 0x40123456, [] { TheLayerSepia->Apply(0, 255, 200, 100); }, 0x40123456},
      {"sepia white", 0x40FFFFFF, [] { TheLayerSepia->Apply(256, 255, 255, 255); }, 0x00FCFCFC},
      {"sepia clamps weight", 0x40FFFFFF, [] { TheLayerSepia->Apply(999, 255, 255, 255); }, 0x00FCFCFC},
      {"sepia tint out of range saturates", 0x00FFFFFF, [] { TheLayerSepia->Apply(256, 600, -5, 255); },
       0x00FF00FC},
      {"layer grey full, X too", 0x40FFFFFF, [] { TheLayerGrey->Apply(256); }, 0xFDFDFDFD},
      {"layer grey half", 0x000000FF, [] { TheLayerGrey->Apply(128); }, 0x0E0E0E8D},
      {"layer grey clamps", 0x000000FF, [] { TheLayerGrey->Apply(-7); }, 0x000000FF},
      {"fill repeats", 0x12345678, [] { TheFillScreen->Apply(1, 2, -1); }, 0x00010202},
  };
  for (const SFilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new screen per case means that spare rows damaged by one filter cannot be blamed on the
    // next.
    CTestScreen screen(16, 8);
    SetVisible(screen, std::vector<uint32_t>(16 * 8, c.before));
    c.apply();
    EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(16 * 8, c.after));
    EXPECT_TRUE(screen.SpareRowsUntouched());
  }
}

// A rectangle form filters exactly the clipped rectangle, as the whole-screen
// form would have filtered those pixels, and nothing else.
struct SRectFilter {
  // Both forms must be bound to the same parameters, because the whole-screen result supplies the
  // expected pixels for the rectangle.
  const char* name;
  std::function<void()> whole;
  std::function<void(int32_t, int32_t, int32_t, int32_t)> rect;
};

TEST_F(FilterTest, RectangleFormsFilterOnlyTheClippedRectangle) {
  const SRectFilter filters[] = {
      {"nega", [] { TheNega->Apply(); }, [](int32_t x, int32_t y, int32_t w, int32_t h) { TheNega->ApplyRect(x, y, w, h); }},
      {"grey", [] { TheGrey->Apply(); }, [](int32_t x, int32_t y, int32_t w, int32_t h) { TheGrey->ApplyRect(x, y, w, h); }},
      {"multi", [] { TheMulti->Apply(30, 60, 90); },
       [](int32_t x, int32_t y, int32_t w, int32_t h) { TheMulti->ApplyRect(x, y, w, h, 30, 60, 90); }},
      {"addsub", [] { TheAddSub->Apply(40, -70, CAddSub::kRepeat); },
       [](int32_t x, int32_t y, int32_t w, int32_t h) { TheAddSub->ApplyRect(x, y, w, h, 40, -70, CAddSub::kRepeat); }},
  };
  struct SRect {
    int32_t x, y, w, h;
    int32_t cx, cy, cw, ch;  // the part on the screen; cw = 0 for none
  };
  // The second half of a row is worked out by hand, not by the clipping code under test. For -3,
  // -2, 5, 4 the far edges are -3 + 5 = 2 and -2 + 4 = 2, leaving 0, 0, 2, 2. In the last row the
  // right edge is INT32_MIN + INT32_MAX = -1, still left of the screen.
  const SRect rects[] = {
      {12, 2, 10, 3, 12, 2, 4, 3},      // past the right edge
      {-3, -2, 5, 4, 0, 0, 2, 2},       // past the top-left corner
      {3, 6, 1, 50, 3, 6, 1, 2},        // past the bottom
      {0, 0, 15, 8, 0, 0, 15, 8},       // one column short of the whole screen
      {16, 0, 5, 5, 0, 0, 0, 0},        // right of the screen
      {-5, 0, 5, 5, 0, 0, 0, 0},        // ends on the left edge
      {2, 2, 0, 3, 0, 0, 0, 0},         // empty
      {2, 2, -4, 3, 0, 0, 0, 0},        // negative width
      {INT32_MIN, 0, INT32_MAX, 5, 0, 0, 0, 0},
  };
  const std::vector<uint32_t> before = Pattern(16 * 8, 7);
  for (const SRectFilter& f : filters) {
    CTestScreen screen(16, 8);
    SetVisible(screen, before);
    f.whole();
    // This reference works because these filters treat a pixel by its own value alone, so its
    // result does not depend on which neighbours are filtered with it.
    const std::vector<uint32_t> filtered = screen.Visible();
    for (const SRect& r : rects) {
      SCOPED_TRACE(::testing::Message() << f.name << " rect " << r.x << "," << r.y << "," << r.w << "," << r.h);
      // The previous rectangle has already changed the screen, and filtering those pixels twice
      // would no longer match the reference.
      SetVisible(screen, before);
      f.rect(r.x, r.y, r.w, r.h);
      // Start from the unfiltered pixels and copy in the filtered ones inside the clipped part.
      // With cw and ch at 0 the loops do nothing, so the screen must come back unchanged.
      std::vector<uint32_t> expected = before;
      for (int32_t y = r.cy; y < r.cy + r.ch; ++y) {
        for (int32_t x = r.cx; x < r.cx + r.cw; ++x) expected[y * 16 + x] = filtered[y * 16 + x];
      }
      EXPECT_EQ(screen.Visible(), expected);
      EXPECT_TRUE(screen.SpareRowsUntouched());
    }
  }
}

TEST_F(FilterTest, RectangleOfTheWholeScreenRunsTheWholeScreenForm) {
  // Counts the virtual calls, since the pixels alone could not tell which route ApplyRect took.
  struct CCountingNega : CNega {
    void Apply() override {
      ++calls;
      CNega::Apply();
    }
    int calls = 0;
  } nega;
  CTestScreen screen(16, 8);
  SetVisible(screen, std::vector<uint32_t>(16 * 8, 0));
  // Clipped to 16 x 8 this covers the whole screen, so it must go through Apply. The later call
  // with height 7 leaves out the last row and must not raise the count.
  nega.ApplyRect(-4, -4, 40, 40);
  EXPECT_EQ(nega.calls, 1);
  EXPECT_EQ(screen.At(15, 7), 0x00FFFFFFu);
  nega.ApplyRect(0, 0, 16, 7);
  EXPECT_EQ(nega.calls, 1);
}

TEST_F(FilterTest, EveryPixelIsFilteredWhateverTheScreenSize) {
  // 5 x 3 = 15 pixels: no multiple of the 4- and 8-pixel groups.
  CTestScreen screen(5, 3);
  SetVisible(screen, std::vector<uint32_t>(15, 0x00FFFFFF));
  TheNega->Apply();
  EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(15, 0));
  // Builds on the zeros left by the negative: 0 + 9 gives 9 in each colour. The 15 pixels split
  // into 8 + 4 + 3, so the last three fall to the tail handling.
  TheAddSub->Apply(9, 9, 9);
  EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(15, 0x00090909));
  EXPECT_TRUE(screen.SpareRowsUntouched());
}

// With the screen's pixels gone the filters draw nowhere, not into the
// buffer that was the screen before.
TEST_F(FilterTest, NothingHappensWithoutAScreen) {
  CTestScreen screen(5, 3, 0x00405060);
  const std::vector<uint32_t> before = screen.Visible();
  TheGrey->Apply();
  // Without this check the test would also pass if the filters never reached this buffer at all.
  ASSERT_NE(screen.Visible(), before) << "the filters reach the screen while it is there";
  SetVisible(screen, before);
  // The whole structure is saved and put back, so the null pointer lasts only for the three calls
  // between.
  const SScreenPixels saved = ScreenPixels;
  ScreenPixels.pixels = nullptr;
  TheGrey->Apply();
  TheNega->ApplyRect(0, 0, 4, 4);
  TheFillScreen->Apply(1, 2, 3);
  ScreenPixels = saved;
  EXPECT_EQ(screen.Visible(), before);
  EXPECT_TRUE(screen.SpareRowsUntouched());
}

// Uses no fixture, because it has to look at the global pointers after the set is deleted.
TEST(FilterSet, CreatesAndClearsEveryFilter) {
  auto* set = new CAllGraphics();
  EXPECT_NE(TheFade, nullptr);
  EXPECT_NE(TheFillScreen, nullptr);
  EXPECT_NE(TheMulti, nullptr);
  EXPECT_NE(TheAddSub, nullptr);
  EXPECT_NE(TheGrey, nullptr);
  EXPECT_NE(TheNega, nullptr);
  EXPECT_NE(TheLayerSepia, nullptr);
  EXPECT_NE(TheLayerGrey, nullptr);
  delete set;
  EXPECT_EQ(TheFade, nullptr);
  EXPECT_EQ(TheFillScreen, nullptr);
  EXPECT_EQ(TheMulti, nullptr);
  EXPECT_EQ(TheAddSub, nullptr);
  EXPECT_EQ(TheGrey, nullptr);
  EXPECT_EQ(TheNega, nullptr);
  EXPECT_EQ(TheLayerSepia, nullptr);
  EXPECT_EQ(TheLayerGrey, nullptr);
}

// The fast kernels give the reference's pixels on random data, for run lengths
// that leave every possible tail, from every start within a vector, and at the
// edges of their parameters.
TEST(FilterKernels, FastFormsMatchTheReference) {
  using Kernel = std::function<void(uint32_t*, size_t)>;
  // The two kernels share one signature, with their parameters already bound, so a single loop can
  // run them all.
  struct SKernelPair {
    const char* name;
    Kernel fast, reference;
  };
  // The lambdas capture by value because they run after these loops, when the weights and tints
  // have gone out of scope. Arrays are copied into the closure as well.
  std::vector<SKernelPair> pairs;
  for (uint32_t w : {0u, 1u, 128u, 255u, 256u}) {
    pairs.push_back({"layer grey", [w](uint32_t* p, size_t n) { LayerGreyRun(p, n, w); },
                     [w](uint32_t* p, size_t n) { scalar::LayerGreyRun(p, n, w); }});
    const int32_t tints[][3] = {{255, 200, 100}, {0, 0, 0}, {300, -1, 7}};
    for (const auto& tint : tints) {
      const int32_t t[3] = {tint[0], tint[1], tint[2]};
      pairs.push_back({"sepia", [w, t](uint32_t* p, size_t n) { LayerSepiaRun(p, n, w, t); },
                       [w, t](uint32_t* p, size_t n) { scalar::LayerSepiaRun(p, n, w, t); }});
    }
  }
  for (uint32_t k0 : {0u, 77u, 256u}) {
    // The three factors stay within 0 to 256 and differ within a pixel for k0 = 0, 77 and 256, for
    // example 77, 179, 128, so a swap of channels would show.
    const uint32_t k[3] = {k0, 256 - k0, 128};
    pairs.push_back({"multi", [k](uint32_t* p, size_t n) { MultiRun(p, n, k); },
                     [k](uint32_t* p, size_t n) { scalar::MultiRun(p, n, k); }});
  }
  for (uint32_t mul : {0u, 32766u, 65534u}) {
    // The terms -256 and 256 lie beyond a byte in either direction, so both ends of the saturation
    // are exercised.
    const int32_t terms[4] = {-256, 127, 256, 0};
    pairs.push_back({"fade", [mul, terms](uint32_t* p, size_t n) { FadeRun(p, n, mul, terms); },
                     [mul, terms](uint32_t* p, size_t n) { scalar::FadeRun(p, n, mul, terms); }});
  }
  const SAddSubBytes bytes = MakeAddSubBytes(100, -50, 255);
  pairs.push_back({"addsub", [bytes](uint32_t* p, size_t n) { AddSubRun(p, n, bytes); },
                   [bytes](uint32_t* p, size_t n) { scalar::AddSubRun(p, n, bytes); }});
  pairs.push_back({"grey", [](uint32_t* p, size_t n) { GreyRun(p, n); },
                   [](uint32_t* p, size_t n) { scalar::GreyRun(p, n); }});

  uint32_t seed = 1;
  for (const SKernelPair& pair : pairs) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{7}, size_t{8}, size_t{9}, size_t{1027}}) {
      SCOPED_TRACE(::testing::Message() << pair.name << " n=" << n);
      // Raising the seed gives each pair and length its own data.
      std::vector<uint32_t> a = Pattern(n, seed++);
      // Extremes of every channel as well as random values.
      if (n >= 4) {
        // The last two pixels put neighbouring channels at opposite extremes, which exposes a
        // carry leaking from one channel into the next.
        a[0] = 0;
        a[1] = 0xFFFFFFFF;
        a[2] = 0x00FF00FF;
        a[3] = 0xFF00FF00;
      }
      // The bound at <= n keeps n - at from wrapping below zero and lets short runs end with an
      // empty one. For n = 1027 the lengths run from 1027 down to 1020, covering all eight
      // remainders modulo 8.
      for (size_t at = 0; at < 8 && at <= n; ++at) {
        std::vector<uint32_t> fast = a, reference = a;
        pair.fast(fast.data() + at, n - at);
        pair.reference(reference.data() + at, n - at);
        // Whole buffers are compared, so a fast kernel writing in front of its start is caught
        // too.
        EXPECT_EQ(fast, reference) << "from " << at;
      }
    }
  }
}

}  // namespace
}  // namespace tsumugi
