// The geometric shapes: each number draws the fill its parameters name, in its
// time window, on a 240 x 160 screen; the same fill drawn directly is the
// reference.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "graphics/CAllGeo.h"
#include "graphics/fills/CAddCircleFill.h"
#include "graphics/fills/CAddTorusFill.h"
#include "graphics/fills/CTransBoxFill.h"
#include "graphics/fills/CTransCircleFill.h"
#include "graphics/fills/CTransTorusFill.h"
#include "unit/effects/EffectFixture.h"

namespace tsumugi {
namespace {

using testing::CEffectFixture;
using testing::Rgb;

constexpr int32_t kW = 240;
constexpr int32_t kH = 160;
constexpr uint32_t kBack = 0x00203040u;

// Each test starts a shape on a layer, draws it through the manager with DrawAt, and compares the
// whole screen with the same fill called directly through Reference. Because the fills themselves
// serve as the yardstick, these tests check the window, the defaults and the curves; only a few
// single pixels check the fills.
class ShapeEffects : public CEffectFixture {
 protected:
  ShapeEffects() : CEffectFixture(kW, kH) {
    // 32 bytes for each of the 160 rows. The global screen description and the CAllGeo object
    // share this one buffer, so it must not be resized while either holds the pointer.
    spans_.assign(static_cast<size_t>(kH) * 32, 0);
    ScreenPixels.spanTable = spans_.data();
    geo_ = std::make_unique<CAllGeo>(spans_.data());
    ShowPicture(0, kBack);  // the scene under the shapes
  }
  // The global pointer is cleared because spans_ is freed right after this body and would leave it
  // dangling.
  ~ShapeEffects() override {
    geo_.reset();
    ScreenPixels.spanTable = nullptr;
  }
  std::vector<uint32_t> DrawAt(int32_t layer, int32_t frame) {
    // Sets the frame by hand instead of advancing, so a test can look at frames in any order, even
    // past the end.
    Record(layer).frame = frame;
    manager_->Print(0, 1);
    return screen_.Visible();
  }
  // The scene with `fill` drawn over it directly.
  std::vector<uint32_t> Reference(const std::function<void()>& fill) {
    // Draws on the same screen as DrawAt, which is why both return their pixels as a vector. A
    // null fill gives the bare scene.
    screen_.Fill(kBack);
    if (fill) fill();
    return screen_.Visible();
  }

  std::vector<uint8_t> spans_;
  std::unique_ptr<CAllGeo> geo_;
};

TEST_F(ShapeEffects, BoxDefaultsShowAGreyBoxUntilTheEnd) {
  ASSERT_EQ(Start(5, 114, {20}), 1);
  const std::vector<uint32_t> box = Reference([] { TheTransBoxFill->Fill(120, 80, 100, 100, 128, 128, 128, 100); });
  // For a box the first two numbers are its left top corner: column 120 is filled and column 119
  // is still scene.
  EXPECT_EQ(box[80 * kW + 120], Rgb(128, 128, 128));
  EXPECT_EQ(box[80 * kW + 119], kBack);
  for (int32_t f : {0, 10, 19}) EXPECT_EQ(DrawAt(5, f), box) << f;
  // The end of the window is exclusive: frame 19 still draws, frame 20 does not.
  EXPECT_EQ(DrawAt(5, 20), Reference(nullptr));
  EXPECT_EQ(manager_->GetEffect(114)->End(Record(5), 5), 0);
  EXPECT_EQ(Record(5).effect, 114);
}

TEST_F(ShapeEffects, BoxesRunLinearlyInsideTheirWindow) {
  // Frames 30, delay 10, gap 10: 4 x 6 at (0, 0) in black to 24 x 16 at (20, 40) in (200, 100, 50).
  const std::vector<int32_t> params = {30, 10, 10, 4, 6, 24, 16, 0, 0, 0, 200, 100, 50, 0, 0, 20, 40};
  for (int32_t number : {114, 118}) {
    SCOPED_TRACE(number);
    ASSERT_EQ(Start(5, number, params), 1);
    // Both numbers take the same parameters; for 118 the position is the centre of an ellipse and
    // the size its radii.
    const auto fill = [number](int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
      if (number == 114) {
        TheTransBoxFill->Fill(x, y, w, h, r, g, b, 100);
      } else {
        TheTransCircleFill->Fill(x, y, w, h, r, g, b, 100);
      }
    };
    EXPECT_EQ(DrawAt(5, 9), Reference(nullptr));
    EXPECT_EQ(DrawAt(5, 10), Reference([&] { fill(0, 0, 4, 6, 0, 0, 0); }));
    // The window is 30 - 10 - 10 = 10 frames long, so frame 15 is half way: width (4 + 24) / 2 =
    // 14, height (6 + 16) / 2 = 11.
    EXPECT_EQ(DrawAt(5, 15), Reference([&] { fill(10, 20, 14, 11, 100, 50, 25); }));
    // Nine tenths of the way: x 18, y 36, width 4 + 18 = 22, height 6 + 9 = 15.
    EXPECT_EQ(DrawAt(5, 19), Reference([&] { fill(18, 36, 22, 15, 180, 90, 45); }));
    EXPECT_EQ(DrawAt(5, 20), Reference(nullptr));
    // A window of no frames draws nothing.
    ASSERT_EQ(Start(5, number, {20, 10, 10}), 1);
    EXPECT_EQ(DrawAt(5, 10), Reference(nullptr));
  }
}

TEST_F(ShapeEffects, EllipsesFollowTheirCurvesAndStayAfterTheEnd) {
  ASSERT_EQ(Start(5, 87, {10, 100, 50}), 1);
  const std::vector<uint32_t> still =
      Reference([] { TheTransCircleFill->Fill(100, 50, 100, 100, 128, 128, 128, 100); });
  // With no start values given nothing moves, and frame 12, past the total of 10, still draws,
  // unlike the boxes.
  for (int32_t f : {0, 5, 10, 12}) EXPECT_EQ(DrawAt(5, f), still) << f;
  // Centre (20, 30) to (100, 50), radii 10 to 40, colour 0 to 200, 20 % to 60 %, all linear.
  const std::vector<int32_t> params = {10, 100, 50, 40, 40, 200, 200, 200, 60, 20, 30, 0, 0,
                                       10, 10, 0, 0, 0, 0, 0, 0, 0, 20};
  ASSERT_EQ(Start(5, 87, params), 1);
  EXPECT_EQ(DrawAt(5, 5), Reference([] { TheTransCircleFill->Fill(60, 40, 25, 25, 100, 100, 100, 40); }));
  ASSERT_EQ(Start(5, 115, params), 1);
  EXPECT_EQ(DrawAt(5, 5), Reference([] { TheAddCircleFill->Fill(60, 40, 25, 25, 100, 100, 100, 40); }));
  EXPECT_EQ(DrawAt(5, 10), Reference([] { TheAddCircleFill->Fill(100, 50, 40, 40, 200, 200, 200, 60); }));
}

TEST_F(ShapeEffects, RingsDrawTheirDefaultsAndCurves) {
  ASSERT_EQ(Start(5, 89, {20}), 1);
  const std::vector<uint32_t> ring =
      Reference([] { TheTransTorusFill->Fill(120, 80, 100, 100, 120, 80, 50, 50, 128, 128, 128, 100); });
  EXPECT_EQ(ring[80 * kW + 120], kBack);
  // 75 pixels right of the centre, between the inner radius 50 and the outer 100.
  EXPECT_EQ(ring[80 * kW + 195], Rgb(128, 128, 128));
  EXPECT_EQ(DrawAt(5, 0), ring);
  EXPECT_EQ(DrawAt(5, 25), ring);
  // Outer radii 60 -> 100 and inner 10 -> 50 on one curve; colour 0 -> 128; added.
  ASSERT_EQ(Start(5, 116, {20, 120, 80, 100, 100, 120, 80, 50, 50, 128, 128, 128, 100, 120, 80, 120, 80, 0, 0,
                           60, 60, 10, 10, 0, 0, 0, 0, 0}),
            1);
  // Half way through 20 frames: outer radii 80, inner 30, colour 64.
  EXPECT_EQ(DrawAt(5, 10), Reference([] {
              TheAddTorusFill->Fill(120, 80, 80, 80, 120, 80, 30, 30, 64, 64, 64, 100);
            }));
}

TEST_F(ShapeEffects, PolygonsFillTheScreenWithTheLowBytes) {
  for (int32_t number : {88, 117}) {
    ASSERT_EQ(Start(5, number, {300, 10}), 1);
    EXPECT_EQ(Record(5).total, 9999);
    // 300 is 256 + 44, so red becomes 44; blue, not given, repeats green.
    EXPECT_EQ(DrawAt(5, 0), std::vector<uint32_t>(kW * kH, Rgb(44, 10, 10)));
    ASSERT_EQ(Start(5, number, {}), 1);
    EXPECT_EQ(DrawAt(5, 9999), std::vector<uint32_t>(kW * kH, 0));
  }
}

TEST_F(ShapeEffects, EveryShapeRedrawsFromItsRecord) {
  const std::vector<std::vector<int32_t>> starts = {
      {87, 20, 30, 40, 20, 10}, {88, 1, 2, 3},       {89, 20, 50, 50, 40, 30, 60, 60, 10, 8},
      {114, 20, 2, 2, 10, 20},  {115, 20, 60, 60},   {116, 20, 100, 60, 50, 50, 90, 60, 10, 10},
      {117, 9, 8, 7},           {118, 20, 0, 0, 30, 20}};
  for (const std::vector<int32_t>& s : starts) {
    SCOPED_TRACE(s[0]);
    ASSERT_EQ(Start(7, s[0], {s.begin() + 1, s.end()}), 1);
    for (int i = 0; i < 4; ++i) manager_->Advance(1);
    manager_->Print(0, 1);
    // Copied before the next line draws the frame again from the saved records. Layer 0 is saved
    // too, since it holds the scene behind the shape.
    const std::vector<uint32_t> before = screen_.Visible();
    EXPECT_EQ(FrameFromSavedRecords({0, 7}), before);
  }
}

TEST_F(ShapeEffects, ExtremeParametersRunClean) {
  const int32_t numbers[] = {87, 88, 89, 114, 115, 116, 117, 118};
  const int32_t values[] = {INT_MIN, INT_MAX, 0, -1, 1, 100000};
  std::vector<int32_t> many(1000);
  for (int32_t number : numbers) {
    for (int32_t v : values) {
      for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(::testing::Message() << number << " " << v << " " << variant);
        // Variant 1 alternates v with ~v, so INT_MIN sits beside INT_MAX and differences between
        // neighbouring values overflow 32 bits. ~v is defined for every v, while -INT_MIN would
        // itself overflow.
        for (size_t k = 0; k < many.size(); ++k) many[k] = variant == 1 && k % 2 ? ~v : v;
        ASSERT_EQ(manager_->StartEffect(9, number, static_cast<int32_t>(many.size()), many.data()), 1);
        for (int32_t frame : {0, 1, Record(9).total / 2, Record(9).total, INT_MAX, INT_MIN}) {
          Record(9).frame = frame;
          manager_->Print(0, 1);
        }
        manager_->Advance(INT_MAX);
        // A negative count with a null pointer must still start the effect.
        ASSERT_EQ(manager_->StartEffect(9, number, -5, nullptr), 1);
        manager_->Print(0, 1);
        EXPECT_TRUE(screen_.SpareRowsUntouched());
      }
    }
  }
}

}  // namespace
}  // namespace tsumugi
