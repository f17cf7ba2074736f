// The zoom, clip and screen-mask effects: background zooms, cuts with their
// edges, closing target bars, the iris, sliding doors and letterbox bars.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"
#include "unit/effects/library_screen_support.h"

namespace tsumugi {
namespace {

using testing::CScreenEffectFixture;
using testing::Rgb;
using testing::SScreenCase;

// A picture whose every pixel tells its place.
uint32_t Place(int32_t x, int32_t y) { return Rgb(x & 0xFF, y & 0xFF, 77); }

class ZoomClipEffects : public CScreenEffectFixture {
 protected:
  static constexpr uint32_t kBack = 0x00102030;
  // Layer 5 shows the place picture over the whole screen.
  void PlacePicture(bool masked = false) {
    Paint(5, 0, 0, 32, 24, Place, masked ? testing::MaskAt([](int32_t, int32_t) { return 255; }) : nullptr);
  }
  // Draws layer 5 at the given frame.
  void DrawAt(int32_t frame) {
    Record(5).frame = frame;
    DrawOver(5, kBack);
  }
};

TEST_F(ZoomClipEffects, BGZoomInRunsFromTheWholePictureToTheRectangleDoubled) {
  PlacePicture();
  ASSERT_EQ(Start(5, 37, {10, 8, 6, 16, 12}), 1);
  DrawAt(0);
  for (int32_t y = 0; y < 24; y += 5)
    for (int32_t x = 0; x < 32; x += 3) EXPECT_EQ(At(x, y), Place(x, y)) << x << "," << y;
  DrawAt(10);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(At(x, y), Place(8 + x / 2, 6 + y / 2)) << x << "," << y;
  // The end asks for a full redraw and keeps the zoom.
  EXPECT_EQ(manager_->GetEffect(37)->End(Record(5), 5), 1);
  EXPECT_EQ(Record(5).effect, 37);
  // A picture that is not screen-sized is not drawn.
  Paint(5, 0, 0, 30, 24, Place);
  Start(5, 37, {});
  DrawAt(0);
  EXPECT_EQ(At(3, 3), kBack);
}

TEST_F(ZoomClipEffects, ClipZoomInShowsTheZoomOnlyInsideItsCut) {
  PlacePicture();
  struct SCase {
    std::vector<int32_t> params;
    int32_t x, y;
    bool shown;
  };
  // No zoom (to % 0); cut point (12, 10).
  const std::vector<int32_t> base = {10, 0, 0, 32, 24, 0, 0, 0, 0, 12, 10};
  auto with = [&](std::vector<int32_t> tail) {
    std::vector<int32_t> p = base;
    p.insert(p.end(), tail.begin(), tail.end());
    return p;
  };
  const SCase cases[] = {
      {with({0, -1}), 12, 3, true},        // vertical line, dy < 0: columns from 12 on
      {with({0, -1}), 11, 3, false},
      {with({0, 1}), 12, 3, true},         // dy > 0: columns up to 12
      {with({0, 1}), 13, 3, false},
      {with({-1, 0}), 5, 10, true},        // horizontal line, dx < 0: rows up to 10
      {with({-1, 0}), 5, 11, false},
      {with({6, 4, 1}), 14, 12, true},     // fixed band: columns 12..17, rows 10..13
      {with({6, 4, 1}), 18, 12, false},
      {with({6, 4, 1}), 14, 14, false},
      {with({6, 0, 1}), 14, 10, false},    // a band without height shows nothing
  };
  for (const SCase& c : cases) {
    Start(5, 122, c.params);
    DrawAt(10);
    EXPECT_EQ(At(c.x, c.y), c.shown ? Place(c.x, c.y) : kBack) << c.x << "," << c.y << " dir " << c.params[11];
  }
}

TEST_F(ZoomClipEffects, ClipZoomInDrawsItsEdgeAlongTheCut) {
  PlacePicture();
  // A horizontal cut at row 10 with a white edge two pixels wide at full opacity.
  std::vector<int32_t> p = {10, 0, 0, 32, 24, 0, 0, 0, 0, 16, 10, 1, 0, 0, 16, 10, 1, 0, 0, 0, 2};
  Start(5, 122, p);
  DrawAt(10);
  for (int shift : {0, 8, 16}) EXPECT_GE(At(5, 10) >> shift & 0xFF, 250u) << shift;
  EXPECT_EQ(At(5, 20), Place(5, 20));
  EXPECT_EQ(At(5, 3), kBack);
}

TEST_F(ZoomClipEffects, TaClipCutsTheCharacterAlongItsLine) {
  Paint(5, 0, 0, 32, 24, [](int32_t, int32_t) { return Rgb(200, 100, 40); },
        [](int32_t, int32_t) { return 255; });
  // Full opacity: q = (255 x 256) >> 8 = 255 over the black screen.
  const uint32_t shown = Rgb(255 * 200 >> 8, 255 * 100 >> 8, 255 * 40 >> 8);
  // Direction (0, 0) is taken as (1, 0): rows from the cut point's y down.
  Start(5, 136, {10, 10, 8, 0, 0});
  Record(5).frame = 10;
  DrawOver(5, 0);
  EXPECT_EQ(At(3, 8), shown);
  EXPECT_EQ(At(3, 7), 0u);
  // (-60, -40) shows the part right of the line through the cut point.
  Start(5, 136, {10, 16, 12, -60, -40});
  Record(5).frame = 10;
  DrawOver(5, 0);
  EXPECT_EQ(At(20, 12), shown);
  EXPECT_EQ(At(10, 12), 0u);
  // A picture without a mask draws nothing.
  Paint(5, 0, 0, 32, 24, Place);
  Start(5, 136, {10, 10, 8, 0, 0});
  DrawOver(5, 0);
  EXPECT_EQ(At(3, 20), 0u);
}

TEST_F(ZoomClipEffects, TargetBarsCloseOnTheRectangle) {
  PlacePicture();
  ASSERT_EQ(Start(5, 103, {10, 8, 6, 16, 12, 2, 255, 0, 0}), 1);
  const uint32_t red = 0xFF0000;
  DrawAt(0);  // the bars start at the screen's edges
  EXPECT_EQ(At(0, 12), red);
  EXPECT_EQ(At(1, 12), red);
  EXPECT_EQ(At(2, 12), Place(2, 12));
  EXPECT_EQ(At(30, 12), red);
  EXPECT_EQ(At(29, 12), Place(29, 12));
  EXPECT_EQ(At(15, 23), red);
  DrawAt(10);  // and end on the target's edges, thickness inward
  EXPECT_EQ(At(8, 12), red);
  EXPECT_EQ(At(7, 12), Place(7, 12));
  EXPECT_EQ(At(23, 12), red);
  EXPECT_EQ(At(24, 12), Place(24, 12));
  EXPECT_EQ(At(15, 6), red);
  EXPECT_EQ(At(15, 17), red);
  EXPECT_EQ(At(15, 18), Place(15, 18));
  EXPECT_EQ(At(15, 12), Place(15, 12));
  // Zero sizes and thickness are raised to 1.
  Start(5, 103, {10, 8, 6, 0, -5, 0});
  EXPECT_EQ(Record(5).area[3], 1);
  EXPECT_EQ(Record(5).area[4], 1);
  EXPECT_EQ(Record(5).area[5], 1);
}

TEST_F(ZoomClipEffects, CircleIrisFillsOutsideAndClosesIntoAFill) {
  PlacePicture();
  // Radius from 10 to 1 about (16, 12) in blue.
  ASSERT_EQ(Start(5, 28, {10, 16, 12, 1, 10, 0, 0, 255}), 1);
  DrawAt(0);
  EXPECT_EQ(At(16, 12), Place(16, 12));
  EXPECT_EQ(At(16 + 9, 12), Place(16 + 9, 12));
  EXPECT_EQ(At(16 + 11, 12), 0x0000FFu);
  EXPECT_EQ(At(0, 0), 0x0000FFu);
  EXPECT_EQ(At(16, 1), 0x0000FFu);
  // Closed: the layer becomes the fill effect in the circle's colour.
  manager_->Advance(10);
  EXPECT_EQ(Record(5).effect, 54);
  EXPECT_EQ(Record(5).area[1], 0);
  EXPECT_EQ(Record(5).area[2], 0);
  EXPECT_EQ(Record(5).area[3], 255);
  // Fully open (radius of the default start, sqrt(32^2 + 24^2 / 4) = 34): the effect goes.
  Start(5, 28, {10, 16, 12, 34, 1});
  manager_->Advance(10);
  EXPECT_EQ(Record(5).effect, 0);
  // Partly open: the iris keeps drawing.
  Start(5, 28, {10, 16, 12, 6});
  EXPECT_EQ(Record(5).area[4], 34);
  manager_->Advance(10);
  EXPECT_EQ(Record(5).effect, 28);
}

TEST_F(ZoomClipEffects, FusumaOpensOntoTheSecondLayer) {
  PlacePicture();
  Paint(13, 0, 0, 32, 24, [](int32_t x, int32_t) { return Rgb(0, 0, x); });
  ASSERT_EQ(Start(5, 84, {10, 8}), 1);
  DrawAt(0);
  EXPECT_EQ(At(16, 5), Place(16, 5));
  DrawAt(10);  // e = 8: borders of 8, the opening of 16 shows layer 13 at its own columns
  for (int32_t x = 0; x < 32; ++x) {
    const uint32_t want = (x < 8 || x >= 24) ? Place(x, 5) : Rgb(0, 0, x);
    EXPECT_EQ(At(x, 5), want) << x;
  }
  DrawAt(5);  // e = 4: left door from source 12, right door from source 16
  EXPECT_EQ(At(8, 5), Place(12, 5));
  EXPECT_EQ(At(20, 5), Place(16, 5));
  EXPECT_EQ(At(12, 5), Rgb(0, 0, 12));
  EXPECT_EQ(manager_->GetEffect(84)->End(Record(5), 5), 1);
  // A travel beyond half the screen is limited; a second layer out of range draws only the start.
  Start(5, 84, {10, 100, 99});
  EXPECT_EQ(Record(5).area[1], 16);
  DrawAt(10);
  EXPECT_EQ(At(16, 5), kBack);
}

TEST_F(ZoomClipEffects, CurtainEndsWithBarsOfItsHeights) {
  PlacePicture();
  ASSERT_EQ(Start(5, 68, {10, 4, 4, 0, 255, 0}), 1);
  DrawAt(10);
  for (int32_t y = 0; y < 24; ++y) {
    const bool bar = y < 4 || y >= 8;  // a 4-row top bar and a 16-row bottom bar
    EXPECT_EQ(At(7, y), bar ? 0x00FF00u : Place(7, y)) << y;
  }
  DrawAt(0);
  EXPECT_EQ(At(7, 0), Place(7, 0));
}

const std::vector<SScreenCase>& Cases() {
  static const std::vector<SScreenCase> cases = {
      {37, {20, 4, 3, 10, 8}},
      {122, {20, 4, 3, 10, 8, 0, 0, 100, 0, 10, 10, -6, -4, 2, 4, 4, 3, 2, 0, 0, 2}},
      {136, {20, 12, 10, -6, -4, 1, 80, 20, 0, 0, 1, 0, 0, 30, 40, 50, 3}},
      {103, {20, 6, 4, 12, 8, 2, 255, 0, 0, 1}},
      {28, {20, 16, 12, 3}},
      {84, {20, 8, 13}},
      {68, {20, 5, 6, 10, 20, 30}},
  };
  return cases;
}

TEST_F(ZoomClipEffects, EveryEffectDrawsTheSameFrameFromItsSavedRecord) {
  // Layer 13 holds a screen-sized masked picture, which every effect here can draw.
  CheckRecords(Cases(), 13);
}

TEST_F(ZoomClipEffects, WildParametersRunCleanlyFromStartToEnd) { CheckSweep(Cases()); }

}  // namespace
}  // namespace tsumugi
