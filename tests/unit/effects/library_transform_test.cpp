// The picture transforms: rotation and zoom, separate scales, the growing
// rectangle, perspective rows, the swirl and the Bezier paths, drawn on a
// 32 x 24 screen and checked pixel by pixel.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"
#include "unit/effects/EffectFixture.h"

namespace tsumugi {
namespace {

using testing::CEffectFixture;
using testing::Rgb;

constexpr int32_t kW = 32;
constexpr int32_t kH = 24;

// A colour unique to every picture position.
uint32_t Pattern(int32_t x, int32_t y) { return Rgb(static_cast<uint32_t>(x) * 7 + 1, static_cast<uint32_t>(y) * 9 + 2, 77); }

class TransformEffects : public CEffectFixture {
 protected:
  // Layer n shows a w x h picture of Pattern at (x, y); with maskValue >= 0 a mask of that value.
  CPicture* Patterned(int32_t n, int32_t w = kW, int32_t h = kH, int32_t x = 0, int32_t y = 0, int maskValue = -1) {
    ShowPicture(n, 0, x, y, w, h, maskValue);
    CPicture* p = manager_->GetLayerPicture(n);
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) p->WritePixels32()[j * w + i] = Pattern(i, j);
    return p;
  }
  std::vector<uint32_t> DrawAt(int32_t layer, int32_t frame) {
    Record(layer).frame = frame;
    manager_->Print(0, 1);
    return screen_.Visible();
  }
  // The screen expected when screen pixel (x, y) shows Pattern(f(x, y)) or stays black.
  template <typename F>
  static std::vector<uint32_t> Expect(F source) {
    std::vector<uint32_t> v(static_cast<size_t>(kW) * kH, 0);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        int32_t sx = 0, sy = 0;
        if (source(x, y, &sx, &sy)) v[static_cast<size_t>(y) * kW + x] = Pattern(sx, sy);
      }
    return v;
  }
  static bool Same(int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
    *sx = x;
    *sy = y;
    return true;
  }
};

TEST_F(TransformEffects, TurnMakesOneFullTurnAndHalfWayIsUpsideDown) {
  Patterned(5);
  ASSERT_EQ(Start(5, 64, {30, 360, 0}), 1);
  EXPECT_EQ(Record(5).total, 30);
  const std::vector<uint32_t> identity = Expect(Same);
  EXPECT_EQ(DrawAt(5, 0), identity);
  EXPECT_EQ(DrawAt(5, 30), identity);  // 3600 tenths drawn as 0
  EXPECT_EQ(DrawAt(5, 15), Expect([](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
              *sx = 32 - x;
              *sy = 24 - y;
              return x > 0 && y > 0;
            }));
  // The layer keeps the effect after its End.
  EXPECT_EQ(manager_->GetEffect(64)->End(Record(5), 5), 0);
  EXPECT_EQ(Record(5).effect, 64);
}

TEST_F(TransformEffects, TurnTakesTheZoomFromTheSixthParameter) {
  Patterned(5);
  ASSERT_EQ(Start(5, 64, {20, 0, 0, 0, 0, 200}), 1);
  EXPECT_EQ(Record(5).area[6], 200);  // the start zoom follows the end zoom
  // Half size steps: screen column x shows picture column floor(8.5 + x / 2).
  EXPECT_EQ(DrawAt(5, 7), Expect([](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
              *sx = (17 + x) / 2;
              *sy = (13 + y) / 2;
              return true;
            }));
  ASSERT_EQ(Start(5, 64, {20, 0, 0, 0, 0}), 1);
  EXPECT_EQ(DrawAt(5, 7), Expect(Same));
}

TEST_F(TransformEffects, TurnKeyedAndMaskedModes) {
  CPicture* p = Patterned(5);
  const uint32_t key = p->Pixels32()[0];
  p->WritePixels32()[3 * kW + 4] = key;
  const auto keyed = Expect([](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
    *sx = x;
    *sy = y;
    return !(x == 0 && y == 0) && !(x == 4 && y == 3);
  });
  ASSERT_EQ(Start(5, 64, {20, 0, 0, 0, 0, 100, 100, 1}), 1);
  std::vector<uint32_t> expected = keyed;
  expected[3 * kW + 4] = 0;
  std::vector<uint32_t> got = DrawAt(5, 0);
  got[3 * kW + 4] &= 0xFFFFFF;
  EXPECT_EQ(got, expected);
  // Mode 2 on a picture without a mask draws as mode 1.
  ASSERT_EQ(Start(5, 64, {20, 0, 0, 0, 0, 100, 100, 2}), 1);
  EXPECT_EQ(DrawAt(5, 0), got);
  // With a mask, opacity 50 % weighs a full mask 127 of 256 over the screen.
  manager_->ClearLayer(5);
  Patterned(6, kW, kH, 0, 0, 255);
  ShowPicture(0, Rgb(100, 100, 100));
  ASSERT_EQ(Start(6, 64, {20, 0, 0, 0, 0, 100, 100, 2, 50}), 1);
  manager_->Print(0, 1);
  const uint32_t s = Pattern(10, 10);
  const auto mix = [](uint32_t c, uint32_t d) { return c * 127 / 256 + d * 129 / 256; };
  EXPECT_EQ(screen_.At(10, 10) & 0xFFFFFF,
            Rgb(mix(s >> 16 & 0xFF, 100), mix(s >> 8 & 0xFF, 100), mix(s & 0xFF, 100)));
  // Above 100 % the weight passes 255 and the pixel is written as it is; below 0 % nothing is drawn.
  ASSERT_EQ(Start(6, 64, {20, 0, 0, 0, 0, 100, 100, 2, 200}), 1);
  manager_->Print(0, 1);
  EXPECT_EQ(screen_.At(10, 10), s);
  ASSERT_EQ(Start(6, 64, {20, 0, 0, 0, 0, 100, 100, 2, -50}), 1);
  manager_->Print(0, 1);
  EXPECT_EQ(screen_.At(10, 10), Rgb(100, 100, 100));
}

TEST_F(TransformEffects, TurnShiftsColoursAndFollowsItsPath) {
  ShowPicture(5, Rgb(250, 10, 100), 0, 0, kW, kH);
  // Colour shift (+20, -20, 0): red saturates, green floors at 0.
  ASSERT_EQ(Start(5, 64, {20, 0, 0, 0, 0, 100, 100, 0, 100, 100, 0, 0, 0, 0, 0, 0, 1, 20, -20, 0}), 1);
  DrawAt(5, 0);
  EXPECT_EQ(screen_.At(3, 3) & 0xFFFFFF, Rgb(255, 0, 100));
  // A quadratic path from (0, 0) to (8, 4) moves the pivot with it.
  Patterned(5);
  ASSERT_EQ(Start(5, 64, {10, 0, 0, 0, 0, 100, 100, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          2, 0, 0, 4, 2, 8, 4}),
            1);
  EXPECT_EQ(DrawAt(5, 10), Expect([](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
              *sx = x - 8;
              *sy = y - 4;
              return x >= 8 && y >= 4;
            }));
}

TEST_F(TransformEffects, StretchBltScalesAboutThePivotWithoutMirroring) {
  Patterned(5);
  ASSERT_EQ(Start(5, 65, {20}), 1);
  EXPECT_EQ(DrawAt(5, 0), Expect(Same));
  // Twice as wide about the centre: screen column x shows picture column 8 + x / 2.
  ASSERT_EQ(Start(5, 65, {20, 0, 0, 200, 100}), 1);
  EXPECT_EQ(DrawAt(5, 0), Expect([](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
              *sx = 8 + x / 2;
              *sy = y;
              return true;
            }));
  // -100 % is held at 0.001: one column at most, never a mirrored picture.
  ASSERT_EQ(Start(5, 65, {20, 0, 0, -100, 100}), 1);
  const std::vector<uint32_t> got = DrawAt(5, 0);
  int32_t columns = 0;
  for (int32_t x = 0; x < kW; ++x) columns += got[static_cast<size_t>(5) * kW + x] != 0 ? 1 : 0;
  EXPECT_LE(columns, 1);
}

TEST_F(TransformEffects, StretchBltBlendsThroughTheScaledMask) {
  Patterned(6, kW, kH, 0, 0, 200);
  ShowPicture(0, Rgb(40, 40, 40));
  // Opacity 50 %: weight 128, alpha 128 x 200 / 256 = 100 against 255 - 100 of the screen.
  ASSERT_EQ(Start(6, 65, {20, 0, 0, 100, 100, 100, 100, 0, 0, 2, 50}), 1);
  manager_->Print(0, 1);
  const uint32_t s = Pattern(9, 4);
  const auto mix = [](uint32_t c) { return c * 100 / 256 + 40 * 155 / 256; };
  EXPECT_EQ(screen_.At(9, 4) & 0xFFFFFF, Rgb(mix(s >> 16 & 0xFF), mix(s >> 8 & 0xFF), mix(s & 0xFF)));
}

TEST_F(TransformEffects, StretchAveragesBlocksAtTheStartAndFillsTheScreenAtTheEnd) {
  CPicture* p = Patterned(5);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) p->WritePixels32()[y * kW + x] = Rgb(x * 8, y * 10, (x + y) % 2 ? 255 : 0);
  ASSERT_EQ(Start(5, 36, {20}), 1);
  EXPECT_EQ(Record(5).area[1], 8);
  EXPECT_EQ(Record(5).area[3], 16);
  const std::vector<uint32_t> start = DrawAt(5, 0);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      const bool inside = x >= 8 && x < 24 && y >= 6 && y < 18;
      // The 2 x 2 block of column 2c and row 2r: the mean of 16c, 16c + 8 is 16c + 4; blue 510 / 4.
      const uint32_t want = inside ? Rgb((x - 8) * 16 + 4, (y - 6) * 20 + 5, 127) : 0;
      EXPECT_EQ(start[static_cast<size_t>(y) * kW + x] & 0xFFFFFF, want) << x << "," << y;
    }
  EXPECT_EQ(DrawAt(5, 20), std::vector<uint32_t>(p->Pixels32(), p->Pixels32() + kW * kH));
  EXPECT_EQ(manager_->GetEffect(36)->End(Record(5), 5), 1);
  // A picture that is not exactly screen-sized draws nothing.
  Patterned(5, kW - 1, kH);
  ASSERT_EQ(Start(5, 36, {20}), 1);
  EXPECT_EQ(DrawAt(5, 0), std::vector<uint32_t>(kW * kH, 0));
}

TEST_F(TransformEffects, PersDrawsRowsInPerspective) {
  Patterned(5, kW, kH, 3, 2);
  ASSERT_EQ(Start(5, 67, {20}), 1);
  EXPECT_EQ(Record(5).area[11], kH);
  EXPECT_EQ(DrawAt(5, 0), Expect([](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
              *sx = x - 3;
              *sy = y - 2;
              return x >= 3 && y >= 2;
            }));
  // Zoom 200 % over rows 4..10: steps of one half, rows rounded from the summed steps.
  Patterned(5);
  ASSERT_EQ(Start(5, 67, {20, 0, 0, 100, 200, 0, 0, 0, 100, 200, 4, 10, 4, 10}), 1);
  EXPECT_EQ(DrawAt(5, 0), Expect([](int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
              *sx = 8 + x / 2;
              *sy = (y - 4 + 1) / 2;
              return y >= 4 && y <= 10;
            }));
}

TEST_F(TransformEffects, MovieWarpTwistsAMaskedPictureOnly) {
  Patterned(5);
  ASSERT_EQ(Start(5, 105, {20}), 1);
  EXPECT_EQ(DrawAt(5, 0), std::vector<uint32_t>(kW * kH, 0));
  Patterned(5, kW, kH, 0, 0, 255);
  ASSERT_EQ(Start(5, 105, {20}), 1);
  EXPECT_EQ(Record(5).area[1], 16);
  // Unwound at the end: pixels on the axes through the centre show themselves
  // (offsets are rounded by + 0.5 toward zero, so the left and upper halves
  // come from one pixel nearer the centre); the centre takes the pixel to its right.
  std::vector<uint32_t> end = DrawAt(5, 20);
  for (int32_t x = 0; x < kW; ++x) {
    if (x != 16) {
      EXPECT_EQ(end[12 * kW + x], Pattern(x < 16 ? x + 1 : x, 12)) << x;
    }
  }
  for (int32_t y = 0; y < kH; ++y) {
    if (y != 12) {
      EXPECT_EQ(end[static_cast<size_t>(y) * kW + 16], Pattern(16, y < 12 ? y + 1 : y)) << y;
    }
  }
  EXPECT_EQ(end[12 * kW + 16], Pattern(17, 12));
  // At the start 180 degrees over the size unit 120: six to the right turns a quarter.
  std::vector<uint32_t> start = DrawAt(5, 0);
  EXPECT_EQ(start[12 * kW + 22], Pattern(16, 18));
  // Half opacity blends 127 of 256.
  ShowPicture(0, 0);
  Patterned(5, kW, kH, 0, 0, 255);
  ASSERT_EQ(Start(5, 105, {20, 16, 12, 180, 0, 0, 0, 50}), 1);
  end = DrawAt(5, 20);
  const uint32_t s = Pattern(20, 12);
  EXPECT_EQ(end[12 * kW + 20] & 0xFFFFFF, Rgb((s >> 16 & 0xFF) * 127 / 256, (s >> 8 & 0xFF) * 127 / 256,
                                              (s & 0xFF) * 127 / 256));
}

TEST_F(TransformEffects, BezierPathsPutTheWholePicture) {
  // Cubic defaults over one frame: from the destination to destination + (400, 100).
  Patterned(0, 4, 4, -400, -100);
  ASSERT_EQ(Start(0, 62, {}), 1);
  EXPECT_EQ(Record(0).total, 1);
  EXPECT_EQ(Record(0).area[7], 400);
  EXPECT_EQ(DrawAt(0, 0), std::vector<uint32_t>(kW * kH, 0));
  std::vector<uint32_t> end = DrawAt(0, 1);
  EXPECT_EQ(end[0], Pattern(0, 0));
  EXPECT_EQ(end[3 * kW + 3], Pattern(3, 3));
  EXPECT_EQ(end[4 * kW + 4], 0u);
  // Quadratic half way between (0, 0), (4, 4), (8, 0): (4, 2).
  Patterned(0, 4, 4);
  screen_.Fill(0);  // a base layer with a picture covers the screen: nothing clears it
  ASSERT_EQ(Start(0, 119, {2, 0, 0, 4, 4, 8, 0}), 1);
  std::vector<uint32_t> mid = DrawAt(0, 1);
  EXPECT_EQ(mid[2 * kW + 4], Pattern(0, 0));
  EXPECT_EQ(mid[2 * kW + 3], 0u);
  EXPECT_EQ(mid[5 * kW + 7], Pattern(3, 3));
}

// A screen large enough to be drawn in bands of rows side by side gives the
// same pixels as a small one: every row of an unwound swirl at scale 100 %
// shows its own picture row right of the centre.
class LargeTransformEffects : public CEffectFixture {
 protected:
  LargeTransformEffects() : CEffectFixture(400, 300) {}
};

TEST_F(LargeTransformEffects, MovieWarpInBandsDrawsEveryRow) {
  ShowPicture(5, 0, 0, 0, 400, 300, 255);
  CPicture* p = manager_->GetLayerPicture(5);
  for (int32_t i = 0; i < 400 * 300; ++i) p->WritePixels32()[i] = static_cast<uint32_t>(i) * 2654435761u & 0xFFFFFF;
  ASSERT_EQ(Start(5, 105, {20}), 1);
  Record(5).frame = 20;
  manager_->Print(0, 1);
  for (int32_t x = 201; x < 400; ++x) EXPECT_EQ(screen_.At(x, 150), p->Pixels32()[150 * 400 + x]) << x;
  for (int32_t y = 151; y < 300; ++y) EXPECT_EQ(screen_.At(200, y), p->Pixels32()[y * 400 + 200]) << y;
  EXPECT_TRUE(screen_.SpareRowsUntouched());
}

// A layer saved and loaded through its 1,024 bytes draws the same pixels.
TEST_F(TransformEffects, EveryTransformRedrawsFromItsRecord) {
  const std::vector<std::vector<int32_t>> starts = {
      {36, 20},         {62, 8, 0, 0, 4, 4, 8, 2, 12, 6},
      {64, 30, 90, 0, 2, 1, 150, 80, 2, 60}, {65, 20, 1, 1, 150, 70, 100, 100, 0, 0, 2, 80},
      {67, 20, 5, -5, 80, 120}, {105, 20, 10, 10, 270}, {119, 6, 0, 0, 6, 6, 12, 0}};
  for (const std::vector<int32_t>& s : starts) {
    SCOPED_TRACE(s[0]);
    ShowPicture(0, Rgb(30, 60, 90));
    Patterned(7, kW, kH, 1, 2, 180);
    ASSERT_EQ(Start(7, s[0], {s.begin() + 1, s.end()}), 1);
    for (int i = 0; i < 3; ++i) {
      manager_->Calcu();
      manager_->Advance(1);
    }
    manager_->Print(0, 1);
    const std::vector<uint32_t> before = screen_.Visible();
    EXPECT_EQ(FrameFromSavedRecords({0, 7}), before);
  }
}

// Extreme parameters, frames and counts draw nothing outside the screen and trip no sanitizer.
TEST_F(TransformEffects, ExtremeParametersRunClean) {
  const int32_t numbers[] = {36, 62, 64, 65, 67, 105, 119};
  const int32_t values[] = {INT_MIN, INT_MAX, 0, -1, 1, 100000};
  std::vector<int32_t> many(1000);
  for (int32_t number : numbers) {
    for (int32_t v : values) {
      for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(::testing::Message() << number << " " << v << " " << variant);
        for (size_t k = 0; k < many.size(); ++k) many[k] = variant == 2 && k % 2 ? ~v : v;
        const int32_t layer = variant == 1 ? 0 : 9;
        Patterned(layer, 8, 6, v % 50, v % 30, variant == 0 ? -1 : 128);
        if (variant == 0) many[0] = 3;  // a short run, so the end is reached
        ASSERT_EQ(manager_->StartEffect(layer, number, static_cast<int32_t>(many.size()), many.data()), 1);
        for (int32_t frame : {0, 1, Record(layer).total, INT_MAX, INT_MIN}) {
          Record(layer).frame = frame;
          manager_->Calcu();
          manager_->Print(0, 1);
        }
        manager_->Advance(INT_MAX);
        manager_->Print(0, 1);
        ASSERT_EQ(manager_->StartEffect(layer, number, -5, nullptr), 1);
        manager_->Print(0, 1);
        EXPECT_TRUE(screen_.SpareRowsUntouched());
        manager_->ClearLayer(layer);
      }
    }
  }
}

}  // namespace
}  // namespace tsumugi
