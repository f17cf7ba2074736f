#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "graphics/CAllGeo.h"
#include "graphics/PixelRuns.h"
#include "graphics/ScreenPixels.h"
#include "graphics/fills/CAddBoxFill.h"
#include "graphics/fills/CAddCircleFill.h"
#include "graphics/fills/CAddTorusFill.h"
#include "graphics/fills/CBoxFill.h"
#include "graphics/fills/CDaikei.h"
#include "graphics/fills/CLine.h"
#include "graphics/fills/CTransBoxFill.h"
#include "graphics/fills/CTransCircleFill.h"
#include "graphics/fills/CTransGradationBoxV.h"
#include "graphics/fills/CTransTorusFill.h"
#include "graphics/fills/ShapeSpans.h"
#include "support/TestScreen.h"

namespace tsumugi {
namespace {

constexpr int32_t kW = 24;
constexpr int32_t kH = 16;
constexpr uint32_t kBack = 0x00402010u;  // the background every case starts from

// A 24 x 16 test screen with its span table and the fill set for one test;
// no fill may touch the spare rows below the screen.
class FillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = std::make_unique<testing::CTestScreen>(kW, kH, kBack);
    spans_.assign(static_cast<size_t>(kH) * 32, 0xEE);
    ScreenPixels.spanTable = spans_.data();
    set_ = new CAllGeo(spans_.data());
  }
  void TearDown() override {
    delete set_;
    screen_.reset();
  }

  void Clear(uint32_t v) { screen_->Fill(v); }
  uint32_t At(int32_t x, int32_t y) const { return screen_->At(x, y); }
  std::vector<uint32_t> Visible() const { return screen_->Visible(); }
  bool SpareRowsKept() const { return screen_->SpareRowsUntouched(); }
  // The screen expected when inside(x, y) pixels become `changed` and the rest stays kBack.
  static std::vector<uint32_t> Expect(const std::function<bool(int32_t, int32_t)>& inside, uint32_t changed) {
    std::vector<uint32_t> v(static_cast<size_t>(kW) * kH, kBack);
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) {
        if (inside(x, y)) v[static_cast<size_t>(y) * kW + x] = changed;
      }
    }
    return v;
  }
  SRowSpans Row(int32_t y) const { return ReadRowSpans(spans_.data(), y); }

  std::unique_ptr<testing::CTestScreen> screen_;
  std::vector<uint8_t> spans_;
  CAllGeo* set_ = nullptr;
};

TEST_F(FillTest, BoxesClipToTheScreenAndBlendExactly) {
  struct SBoxCase {
    const char* name;
    std::function<void()> fill;
    int32_t x, y, w, h;  // the part on the screen
    uint32_t changed;    // kBack 0x00402010 after the fill
  };
  const SBoxCase cases[] = {
      {"solid past the top-left corner", [] { TheBoxFill->Fill(-10, -10, 20, 20, 1, 2, 3); }, 0, 0, 10, 10,
       0x00010203},
      {"solid past the bottom-right corner", [] { TheBoxFill->Fill(20, 12, 10, 10, 255, 255, 255); }, 20, 12, 4, 4,
       0x00FFFFFF},
      {"solid off the screen", [] { TheBoxFill->Fill(24, 0, 5, 5, 255, 0, 0); }, 0, 0, 0, 0, 0},
      {"solid of width 0", [] { TheBoxFill->Fill(3, 3, 0, 5, 255, 0, 0); }, 0, 0, 0, 0, 0},
      {"solid of negative height", [] { TheBoxFill->Fill(3, 3, 5, -1, 255, 0, 0); }, 0, 0, 0, 0, 0},
      {"solid at the int32 limits", [] { TheBoxFill->Fill(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 9, 9, 9); }, 0,
       0, 0, 0, 0},
      // k = 128: (128 x 255 + 128 x 0x40) >> 8 = 159, ... X: (128 x 0) >> 8.
      {"translucent half", [] { TheTransBoxFill->Fill(2, 3, 4, 5, 255, 0, 0, 50); }, 2, 3, 4, 5, 0x009F1008},
      // k = 84, 256 - k = 172: (84 x 255 + 172 x 64) >> 8 = 126.
      {"translucent 33 %", [] { TheTransBoxFill->Fill(0, 0, 24, 16, 255, 255, 255, 33); }, 0, 0, 24, 16,
       0x007E695E},
      {"translucent clamps above 100", [] { TheTransBoxFill->Fill(1, 1, 2, 2, 7, 8, 9, 150); }, 1, 1, 2, 2,
       0x00070809},
      {"translucent clamps below 0", [] { TheTransBoxFill->Fill(1, 1, 2, 2, 7, 8, 9, -20); }, 1, 1, 2, 2, kBack},
      // 50 % of (100, -50, 0) = add 50 to red, subtract 25 from green.
      {"additive", [] { TheAddBoxFill->Fill(5, 5, 3, 3, 100, -50, 0, 50); }, 5, 5, 3, 3, 0x00720710},
      // 300 % of 100 and -100: beyond 255 saturates like 255.
      {"additive beyond 100 %", [] { TheAddBoxFill->Fill(5, 5, 3, 3, 100, -100, 0, 300); }, 5, 5, 3, 3, 0x00FF0010},
      {"additive rounds toward zero", [] { TheAddBoxFill->Fill(0, 0, 1, 1, -3, 3, 0, 33); }, 0, 0, 1, 1, kBack},
      {"box through BoxFill", [] { BoxFill(0, 15, 24, 1, 0, 0, 0); }, 0, 15, 24, 1, 0},
      {"box through TransBoxFill", [] { TransBoxFill(0, 0, 1, 16, 0, 0, 0, 100); }, 0, 0, 1, 16, 0},
  };
  for (const SBoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(kBack);
    c.fill();
    EXPECT_EQ(Visible(), Expect([&](int32_t x, int32_t y) { return x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h; },
                                c.changed));
    EXPECT_TRUE(SpareRowsKept());
  }
}

TEST_F(FillTest, EllipseRowsAreTheRoundedHalfWidths) {
  TheTransCircleFill->Fill(10, 10, 1, 1, 0, 0, 0, 100);
  for (int32_t y = 0; y < kH; ++y) {
    SCOPED_TRACE(y);
    const SRowSpans row = Row(y);
    const int32_t expectCount = y == 10 ? 3 : (y == 9 || y == 11) ? 1 : 0;
    EXPECT_EQ(row.count0, expectCount);
    if (expectCount) {
      EXPECT_EQ(row.x0, y == 10 ? 9 : 10);
    }
    EXPECT_EQ(row.count1, 0);
  }
  const auto inside = [](int32_t x, int32_t y) { return (y == 10 && x >= 9 && x <= 11) || (x == 10 && (y == 9 || y == 11)); };
  EXPECT_EQ(Visible(), Expect(inside, 0));
}

TEST_F(FillTest, EllipsesClipToTheScreen) {
  // Centre near the bottom-left corner: rows 16-18 and columns below 0 are off the screen.
  TheAddCircleFill->Fill(1, 14, 4, 4, 0, 0, 255, 100);
  const auto inside = [](int32_t x, int32_t y) {
    const double t = (y - 14) / 4.0;
    const int32_t half = static_cast<int32_t>(std::sqrt(std::max(0.0, 1.0 - t * t)) * 4 + 0.5);
    return y >= 10 && std::abs(x - 1) <= half;
  };
  EXPECT_EQ(Visible(), Expect(inside, 0x004020FF));
  EXPECT_EQ(Row(15).x0, 0);
  EXPECT_EQ(Row(15).count0, 6);  // -3..5 clipped to 0..5
  EXPECT_TRUE(SpareRowsKept());

  // Wholly off the screen, or radii below 1: nothing drawn.
  Clear(kBack);
  TheTransCircleFill->Fill(-10, 5, 4, 4, 255, 255, 255, 100);
  TheTransCircleFill->Fill(5, 30, 4, 4, 255, 255, 255, 100);
  TheTransCircleFill->Fill(5, 5, 0, 4, 255, 255, 255, 100);
  TheAddCircleFill->Fill(5, 5, 4, -1, 255, 255, 255, 100);
  TheTransCircleFill->Fill(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, 255, 255, 255, 100);
  EXPECT_EQ(Visible(), Expect([](int32_t, int32_t) { return false; }, 0));
  EXPECT_TRUE(SpareRowsKept());
}

TEST_F(FillTest, TranslucentEllipseWeightsMaySumTo255) {
  struct SWeightCase {
    int32_t percent;
    uint32_t background, changed;
  };
  const SWeightCase cases[] = {
      {50, 0x00C8C8C8, 0x00E16496},   // k = k2 = 128: blue (128 x 100 + 128 x 200) >> 8 = 150
      {33, 0x00C8C8C8, 0x00D785A6},   // k = 84, k2 = 171: blue (8400 + 34200) >> 8 = 166
      {100, 0x00C8C8C8, 0x00FA0064},  // k = 256, k2 = 0
      {150, 0x00646464, 0x00FF0064},  // k = 384, k2 = -128: red and green saturate
      {INT32_MAX, 0x00646464, 0x00FF0064},  // counted as 1,000,000 %: k + k2 = 256 still
  };
  for (const SWeightCase& c : cases) {
    SCOPED_TRACE(c.percent);
    Clear(c.background);
    TheTransCircleFill->Fill(12, 8, 2, 2, 250, 0, 100, c.percent);
    EXPECT_EQ(At(12, 8), c.changed);
    EXPECT_EQ(At(0, 0), c.background);
  }
}

TEST_F(FillTest, RingsLeaveTheHoleAndStayInsideTheOuterEllipse) {
  // Inner ellipse wider than the outer on its middle rows: those rows are empty;
  // rows above the inner ellipse get the whole outer span.
  TheTransTorusFill->Fill(10, 8, 8, 6, 10, 8, 9, 2, 0, 0, 0, 100);
  EXPECT_EQ(Row(8).count0, 0);
  EXPECT_EQ(Row(8).count1, 0);
  EXPECT_EQ(Row(3).count0, 9);  // t = -5/6: half 4 (0.553 x 8 + 0.5)
  EXPECT_EQ(Row(3).x0, 6);
  EXPECT_EQ(Row(3).count1, 0);
  for (int32_t x = 0; x < kW; ++x) EXPECT_EQ(At(x, 8), kBack) << x;

  // A hole in the middle: a left and a right part.
  Clear(kBack);
  TheAddTorusFill->Fill(10, 8, 8, 6, 10, 8, 3, 2, 0, 0, 16, 100);
  EXPECT_EQ(Row(8).x0, 2);
  EXPECT_EQ(Row(8).count0, 5);   // 2..6
  EXPECT_EQ(Row(8).x1, 14);
  EXPECT_EQ(Row(8).count1, 5);   // 14..18
  EXPECT_EQ(At(7, 8), kBack);
  EXPECT_EQ(At(6, 8), 0x00402020u);
  EXPECT_EQ(At(14, 8), 0x00402020u);

  // Only the right part left on the screen: it goes to the first slot.
  Clear(kBack);
  TheAddTorusFill->Fill(0, 8, 8, 6, -3, 8, 3, 2, 0, 0, 16, 100);
  EXPECT_EQ(Row(8).x0, 1);
  EXPECT_EQ(Row(8).count0, 8);  // 1..8
  EXPECT_EQ(Row(8).count1, 0);

  // A hole wholly right of the outer ellipse takes nothing from it, and
  // nothing outside the outer ellipse is drawn.
  Clear(kBack);
  TheTransTorusFill->Fill(5, 8, 3, 3, 20, 8, 2, 2, 0, 0, 0, 100);
  EXPECT_EQ(Visible(), Expect(
                           [](int32_t x, int32_t y) {
                             const double t = (y - 8) / 3.0;
                             const int32_t half = static_cast<int32_t>(std::sqrt(std::max(0.0, 1.0 - t * t)) * 3 + 0.5);
                             return y >= 5 && y <= 11 && std::abs(x - 5) <= half;
                           },
                           0));
  // ... nor does a hole wholly left of it.
  Clear(kBack);
  TheTransTorusFill->Fill(15, 8, 3, 3, 2, 8, 2, 2, 0, 0, 0, 100);
  EXPECT_EQ(At(11, 8), kBack);
  EXPECT_EQ(At(12, 8), 0u);
  EXPECT_EQ(Row(8).count0, 7);
  EXPECT_EQ(Row(8).count1, 0);

  // Any radius below 1 draws nothing.
  Clear(kBack);
  TheTransTorusFill->Fill(10, 8, 8, 6, 10, 8, 0, 2, 0, 0, 0, 100);
  TheAddTorusFill->Fill(10, 8, 8, 6, 10, 8, 3, -2, 0, 0, 0, 100);
  EXPECT_EQ(Visible(), Expect([](int32_t, int32_t) { return false; }, 0));
  EXPECT_TRUE(SpareRowsKept());
}

// The steps of a line exactly as they are defined: accumulators from m / 2,
// divided by m truncating toward zero.
std::vector<std::pair<int64_t, int64_t>> LineSteps(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int64_t ddx = int64_t{x1} - x0, ddy = int64_t{y1} - y0;
  const int64_t n = std::max(std::abs(ddx), std::abs(ddy));
  const int64_t m = std::max<int64_t>(n, 1);
  int64_t ax = m / 2, ay = m / 2;
  std::vector<std::pair<int64_t, int64_t>> points;
  for (int64_t i = 0; i <= n; ++i, ax += ddx, ay += ddy) points.emplace_back(x0 + ax / m, y0 + ay / m);
  return points;
}

std::vector<std::pair<int64_t, int64_t>> LineStepsAA(float x0, float y0, float x1, float y1) {
  const float dx = std::fabs(x1 - x0), dy = std::fabs(y1 - y0);
  const float inv = 1.0f / std::max(1.0f, std::max(dx, dy));
  const int count = std::max(static_cast<int>(dx + 1), static_cast<int>(dy + 1));
  std::vector<std::pair<int64_t, int64_t>> points;
  for (int i = 0; i < count; ++i) {
    const float fx = static_cast<float>(i) * inv * (x1 - x0) + x0 + 0.5f;
    const float fy = static_cast<float>(i) * inv * (y1 - y0) + y0 + 0.5f;
    points.emplace_back(static_cast<int64_t>(fx), static_cast<int64_t>(fy));
  }
  return points;
}

TEST_F(FillTest, LinesPlotTheirStepsOnTheScreen) {
  TheLine->Draw(0, 0, 3, 1, 255, 255, 255);
  EXPECT_EQ(Visible(), Expect([](int32_t x, int32_t y) { return (y == 0 && x <= 1) || (y == 1 && (x == 2 || x == 3)); },
                              0x00FFFFFF));
  // Drawn the other way the truncation toward zero shifts the steps: (3, 1) twice, (2, 1), (1, 1).
  EXPECT_EQ(LineSteps(3, 1, 0, 0), (std::vector<std::pair<int64_t, int64_t>>{{3, 1}, {3, 1}, {2, 1}, {1, 1}}));

  // Random lines reaching off the screen on every side plot exactly the
  // defined steps that land on it, blended once per step.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int32_t> coord(-30, 50);
  const SConstantBlend blend = MakeConstantBlend(200, 100, 0, 127, 128);  // 50 %: a = 127
  for (int round = 0; round < 300; ++round) {
    const int32_t x0 = coord(rng), y0 = coord(rng), x1 = coord(rng), y1 = coord(rng);
    SCOPED_TRACE(::testing::Message() << x0 << "," << y0 << " - " << x1 << "," << y1);
    Clear(kBack);
    TheLine->DrawPercent(x0, y0, x1, y1, 200, 100, 0, 50);
    std::vector<uint32_t> expected(static_cast<size_t>(kW) * kH, kBack);
    for (auto [x, y] : LineSteps(x0, y0, x1, y1)) {
      if (x >= 0 && x < kW && y >= 0 && y < kH) expected[y * kW + x] = BlendConstantPixel(expected[y * kW + x], blend);
    }
    ASSERT_EQ(Visible(), expected);
  }

  std::uniform_real_distribution<float> fcoord(-30.0f, 50.0f);
  const SConstantBlend blendAA = MakeConstantBlend(0, 255, 0, 255, 0);  // 100 %
  for (int round = 0; round < 300; ++round) {
    const float x0 = fcoord(rng), y0 = fcoord(rng), x1 = fcoord(rng), y1 = fcoord(rng);
    SCOPED_TRACE(::testing::Message() << x0 << "," << y0 << " - " << x1 << "," << y1);
    Clear(kBack);
    DrawLine(x0, y0, x1, y1, 0, 255, 0, 100);
    std::vector<uint32_t> expected(static_cast<size_t>(kW) * kH, kBack);
    for (auto [x, y] : LineStepsAA(x0, y0, x1, y1)) {
      if (x >= 0 && x < kW && y >= 0 && y < kH) expected[y * kW + x] = BlendConstantPixel(expected[y * kW + x], blendAA);
    }
    ASSERT_EQ(Visible(), expected);
  }
  EXPECT_TRUE(SpareRowsKept());
}

TEST_F(FillTest, LineBlendsAndLimits) {
  Clear(0);
  TheLine->DrawPercent(0, 0, 0, 0, 255, 255, 255, 100);  // a = 255: 255 gives 254
  EXPECT_EQ(At(0, 0), 0x00FEFEFEu);
  TheLine->DrawPercentForward(1, 0, 1, 0, 255, 255, 255, 400);  // clamped to 100
  EXPECT_EQ(At(1, 0), 0x00FEFEFEu);
  TheLine->DrawPercent(2, 0, 2, 0, 255, 255, 255, -50);  // clamped to 0
  EXPECT_EQ(At(2, 0), 0u);
  TheLine->DrawForward(3, 0, 3, 0, 1, 2, 3);
  EXPECT_EQ(At(3, 0), 0x00010203u);

  // Lines from one end of int32 to the other cost only their visible steps.
  Clear(kBack);
  TheLine->Draw(INT32_MIN, 5, INT32_MAX, 5, 9, 9, 9);
  TheLine->Draw(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 9, 9, 9);
  EXPECT_EQ(Visible(), Expect([](int32_t x, int32_t y) { return y == 5 || x == y; }, 0x00090909));

  // Fractional lines: nothing at 0 % through DrawLine, nothing for end points
  // that are not finite or beyond float stepping.
  Clear(kBack);
  DrawLine(0.0f, 0.0f, 10.0f, 10.0f, 255, 255, 255, 0);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  TheLine->DrawAA(0.0f, 0.0f, inf, 3.0f, 255, 255, 255, 100);
  TheLine->DrawAA(nan, 0.0f, 3.0f, 3.0f, 255, 255, 255, 100);
  TheLine->DrawAA(-1e30f, 2.0f, 1e30f, 2.0f, 255, 255, 255, 100);
  EXPECT_EQ(Visible(), Expect([](int32_t, int32_t) { return false; }, 0));
  // ... but a long one within float stepping draws its visible part.
  TheLine->DrawAA(-4e6f, 3.0f, 4e6f, 3.0f, 255, 255, 255, 100);
  for (int32_t x = 0; x < kW; ++x) EXPECT_EQ(At(x, 3), 0x00FEFEFEu) << x;
  EXPECT_TRUE(SpareRowsKept());
}

TEST(FillSet, CreatesAndClearsEveryShape) {
  uint8_t table[32] = {};
  auto* set = new CAllGeo(table);
  EXPECT_NE(TheBoxFill, nullptr);
  EXPECT_NE(TheDaikei, nullptr);
  EXPECT_NE(TheTransBoxFill, nullptr);
  EXPECT_NE(TheTransGradationBoxV, nullptr);
  EXPECT_NE(TheLine, nullptr);
  EXPECT_NE(TheAddBoxFill, nullptr);
  ASSERT_NE(TheTransCircleFill, nullptr);
  ASSERT_NE(TheTransTorusFill, nullptr);
  ASSERT_NE(TheAddCircleFill, nullptr);
  ASSERT_NE(TheAddTorusFill, nullptr);
  EXPECT_EQ(TheTransCircleFill->spanTable, table);
  EXPECT_EQ(TheTransTorusFill->spanTable, table);
  EXPECT_EQ(TheAddCircleFill->spanTable, table);
  EXPECT_EQ(TheAddTorusFill->spanTable, table);
  delete set;
  EXPECT_EQ(TheBoxFill, nullptr);
  EXPECT_EQ(TheDaikei, nullptr);
  EXPECT_EQ(TheTransBoxFill, nullptr);
  EXPECT_EQ(TheTransCircleFill, nullptr);
  EXPECT_EQ(TheTransGradationBoxV, nullptr);
  EXPECT_EQ(TheTransTorusFill, nullptr);
  EXPECT_EQ(TheAddCircleFill, nullptr);
  EXPECT_EQ(TheAddTorusFill, nullptr);
  EXPECT_EQ(TheLine, nullptr);
  EXPECT_EQ(TheAddBoxFill, nullptr);
  // Without the set the free functions draw nothing (and do not crash).
  BoxFill(0, 0, 1, 1, 0, 0, 0);
  TransBoxFill(0, 0, 1, 1, 0, 0, 0, 50);
  DrawLine(0, 0, 1, 1, 0, 0, 0, 50);
}

TEST(FillKernels, FastConstantBlendMatchesTheReference) {
  std::mt19937 rng(11);
  const SConstantBlend blends[] = {
      MakeConstantBlend(255, 128, 0, 128, 128),   // 50 %
      MakeConstantBlend(255, 255, 255, 84, 171),  // 33 %: weights sum to 255
      MakeConstantBlend(255, 0, 7, 256, 0),
      MakeConstantBlend(0, 0, 0, 0, 256),
      MakeConstantBlend(255, 100, 0, 384, -128),  // out of range: saturates
      MakeConstantBlend(300, -4, 0, 128, 128),    // components out of range
  };
  for (const SConstantBlend& blend : blends) {
    for (size_t n : {size_t{1}, size_t{4}, size_t{5}, size_t{1029}}) {
      std::vector<uint32_t> a(n);
      for (auto& p : a) p = rng();
      a[0] = 0xFFFFFFFF;
      std::vector<uint32_t> b = a;
      BlendConstantRun(a.data(), n, blend);
      scalar::BlendConstantRun(b.data(), n, blend);
      EXPECT_EQ(a, b) << n;
    }
  }
}

}  // namespace
}  // namespace tsumugi
