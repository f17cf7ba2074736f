// The character colour effects: grey, sepia, brightness, flashing silhouette,
// wrapping colours, the metallic band and the tone-curve colour balance, each
// drawn on a small screen and compared with hand-derived pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"
#include "unit/effects/library_test_support.h"

namespace tsumugi {
namespace {

using testing::CLibraryFixture;
using testing::Rgb;

class LibraryColour : public CLibraryFixture {};

TEST_F(LibraryColour, GreyBlendsByItsCurveAndStaysGreyAfterTheEnd) {
  Solid(5, Rgb(200, 100, 50));
  ASSERT_EQ(Start(5, 124, {20}), 1);
  EXPECT_EQ(manager_->GetEffect(124)->IsPicturePrint(Record(5), 5), 0);
  // Luminance 123; weights 0, 128 and 256.
  EXPECT_EQ(DrawAt(5, 0), Rgb(200, 100, 50));
  EXPECT_EQ(DrawAt(5, 10), Rgb(161, 111, 86));
  EXPECT_EQ(DrawAt(5, 20), Rgb(123, 123, 123));
  Record(5).frame = 0;
  for (int i = 0; i < 25; ++i) {
    DrawFrame();
    manager_->Advance(1);
  }
  EXPECT_EQ(Record(5).effect, 124);
  EXPECT_EQ(Record(5).frame, 20);
  DrawOver(5, 0);
  EXPECT_EQ(At(4, 4), Rgb(123, 123, 123));
  // A plain picture is written over the screen without a mask.
  Solid(6, Rgb(200, 100, 50), -1);
  ASSERT_EQ(Start(6, 124, {20, 0, 0, 100, 100}), 1);
  EXPECT_EQ(DrawAt(6, 3, 4, 4, Rgb(9, 9, 9)), Rgb(123, 123, 123));
}

TEST_F(LibraryColour, SepiaTintsTheLuminance) {
  Solid(5, Rgb(200, 100, 50));
  ASSERT_EQ(Start(5, 127, {20}), 1);
  EXPECT_EQ(DrawAt(5, 20), Rgb(51, 35, 20));
  ASSERT_EQ(Start(5, 127, {20, 0, 0, 100, 0, 255, -40, 9999}), 1);  // tints held to 0..255
  EXPECT_EQ(DrawAt(5, 20), Rgb(122, 0, 122));
}

TEST_F(LibraryColour, AddSubSaturatesBothWays) {
  Solid(5, Rgb(100, 50, 10), -1);
  const uint32_t screen = Rgb(20, 20, 20);
  ASSERT_EQ(Start(5, 131, {20}), 1);
  EXPECT_EQ(DrawAt(5, 0, 4, 4, screen), Rgb(120, 70, 30));
  ASSERT_EQ(Start(5, 131, {20, -100}), 1);  // the curve rounds -99.5 toward zero
  EXPECT_EQ(DrawAt(5, 7, 4, 4, screen), Rgb(0, 0, 11));
  ASSERT_EQ(Start(5, 131, {20, 100, 0}), 1);  // from 0 to 100: half way adds half the picture
  EXPECT_EQ(DrawAt(5, 10, 4, 4, screen), Rgb(70, 45, 25));
  ASSERT_EQ(Start(5, 131, {20, 50000, INT32_MIN}), 1);
  EXPECT_EQ(Record(5).area[1], 9999);
  EXPECT_EQ(Record(5).area[2], -9999);
}

TEST_F(LibraryColour, FlashAlternatesLitAndDarkFramesThenShowsThePicture) {
  // A red picture whose left column is transparent: the silhouette is the rest.
  Paint(5, 0, 0, 8, 8, [](int32_t, int32_t) { return Rgb(255, 0, 0); },
        [](int32_t x, int32_t) { return x == 0 ? 0 : 255; });
  ASSERT_EQ(Start(5, 90, {10, 0, 0, 255, 2, 3}), 1);
  std::vector<int32_t> dark;
  for (int32_t frame = 0; frame < 10; ++frame) {
    const uint32_t pixel = DrawAt(5, frame, 4, 4, Rgb(0, 50, 0));
    if (pixel == Rgb(0, 0, 255)) {
      dark.push_back(frame);
    } else {
      EXPECT_EQ(pixel, Rgb(255, 0, 0)) << frame;
    }
    EXPECT_EQ(At(0, 4), Rgb(0, 50, 0)) << frame;  // the transparent column is never drawn
  }
  EXPECT_EQ(dark, (std::vector<int32_t>{2, 3, 4, 7, 8, 9}));
  EXPECT_EQ(DrawAt(5, 10), Rgb(255, 0, 0));
  // Lit and dark counts below 1 count as 1; without a mask dark frames draw nothing.
  Paint(6, 0, 0, 8, 8, [](int32_t x, int32_t y) { return x + y == 0 ? Rgb(0, 0, 0) : Rgb(255, 0, 0); });
  ASSERT_EQ(Start(6, 90, {10, 0, 0, 255, 0, -7}), 1);
  EXPECT_EQ(Record(6).area[4], 1);
  EXPECT_EQ(Record(6).area[5], 1);
  EXPECT_EQ(DrawAt(6, 0, 4, 4, Rgb(1, 2, 3)), Rgb(255, 0, 0));
  EXPECT_EQ(DrawAt(6, 1, 4, 4, Rgb(1, 2, 3)), Rgb(1, 2, 3));
}

TEST_F(LibraryColour, SaikeMultipliesAndOffsetsWithWrapAround) {
  Solid(5, Rgb(200, 100, 20));
  ASSERT_EQ(Start(5, 130, {20}), 1);  // factor 200 %
  EXPECT_EQ(DrawAt(5, 0), Rgb(144, 200, 40));
  ASSERT_EQ(Start(5, 130, {20, 0, 0, 100, 100, 100, 100, 100, 100, 60}), 1);
  EXPECT_EQ(DrawAt(5, 0), Rgb(4, 100, 20));  // 200 + 60 wraps to 4
  // A half mask mixes the wrapped value with the screen.
  Solid(6, Rgb(200, 100, 20), 128);
  ASSERT_EQ(Start(6, 130, {20}), 1);
  EXPECT_EQ(DrawAt(6, 0, 4, 4, Rgb(10, 10, 10)), Rgb(77, 105, 25));
  // Plain pictures are not drawn.
  Solid(7, Rgb(200, 100, 20), -1);
  ASSERT_EQ(Start(7, 130, {20}), 1);
  EXPECT_EQ(DrawAt(7, 0, 4, 4, Rgb(1, 2, 3)), Rgb(1, 2, 3));
}

TEST_F(LibraryColour, MetalBandSweepsWithHardOrSoftEdges) {
  struct SCase {
    int32_t direction, softEdge;
    bool byRow;
    std::vector<int32_t> at;  // the lines 10..13 (rows) or 14..17 (columns)
  } cases[] = {
      {0, 0, true, {100, 100, 100, 100}},
      {0, 50, true, {0, 50, 100, 50}},
      {1, 0, false, {100, 100, 100, 100}},
  };
  for (const SCase& c : cases) {
    Solid(5, Rgb(0, 0, 0));
    ASSERT_EQ(Start(5, 112, {20, c.direction, 4, c.softEdge, 0, 0, 100}), 1);
    Record(5).frame = 10;
    DrawOver(5, Rgb(7, 7, 7));
    const int32_t first = c.byRow ? 10 : 14;
    for (int32_t k = -1; k <= 4; ++k) {
      const int32_t line = first + k;
      const uint32_t pixel = c.byRow ? At(3, line) : At(line, 3);
      const uint32_t v = (k < 0 || k > 3) ? 0u : static_cast<uint32_t>(c.at[k]);
      EXPECT_EQ(pixel, Rgb(v, v, v)) << c.direction << " " << c.softEdge << " " << line;
    }
  }
  // A picture without a mask is not drawn.
  Solid(6, Rgb(0, 0, 0), -1);
  ASSERT_EQ(Start(6, 112, {20, 0, 4, 0}), 1);
  Record(6).frame = 10;
  DrawOver(6, Rgb(7, 7, 7));
  EXPECT_EQ(At(3, 11), Rgb(7, 7, 7));
}

TEST_F(LibraryColour, ColorBalanceShiftsThroughItsToneCurves) {
  // With every amount 0 the picture only passes through the mask blend.
  Solid(5, Rgb(200, 100, 50));
  ASSERT_EQ(Start(5, 120, {20}), 1);
  EXPECT_EQ(DrawAt(5, 10), Rgb(199, 99, 49));
  EXPECT_EQ(manager_->GetEffect(120)->End(Record(5), 5), 1);

  // Red taken away by the full tone curve: the picture's red is 255 and its
  // luminance 100 or 200, so the red left is 255 - curve(luminance). (The
  // curve gives -256 for -257: it rounds -256.5 toward zero.)
  struct SCase {
    int32_t curve, at100, at200;
  } cases[] = {
      {0, 255, 255}, {1, 155, 55}, {2, 228, 200}, {3, 100, 200}, {4, 54, 0},
      {5, 200, 110}, {6, 0, 144},  {7, 231, 81},  {8, 255, 209}, {9, 150, 255},
  };
  const auto redLeft = [](int32_t curve) { return static_cast<uint32_t>(((255 - curve) * 255) >> 8); };
  for (const SCase& c : cases) {
    Paint(5, 0, 0, 8, 8, [](int32_t x, int32_t) { return x < 4 ? Rgb(255, 34, 34) : Rgb(255, 177, 177); },
          [](int32_t, int32_t) { return 255; });
    ASSERT_EQ(Start(5, 120, {20, -257, 0, 0, -257, 0, 0, 1, 0, 0, c.curve}), 1);
    DrawOver(5, 0);
    EXPECT_EQ(At(1, 1) >> 16, redLeft(c.at100)) << c.curve;
    EXPECT_EQ(At(6, 1) >> 16, redLeft(c.at200)) << c.curve;
  }
  // A curve number outside the ten selects none: the red stays.
  for (int32_t curve : {10, -1, INT32_MAX, INT32_MIN}) {
    ASSERT_EQ(Start(5, 120, {20, -257, 0, 0, -257, 0, 0, 1, 0, 0, curve}), 1);
    DrawOver(5, 0);
    EXPECT_EQ(At(1, 1) >> 16, 254u) << curve;
  }
  // Luminance compensation takes the shift's brightness out again.
  Solid(5, Rgb(100, 100, 100));
  ASSERT_EQ(Start(5, 120, {20, 256, 0, 0, 256, 0, 0, 1, 0, 0, 3, 0, 0, 1}), 1);
  EXPECT_EQ(DrawAt(5, 0), Rgb(165, 83, 12));
}

}  // namespace
}  // namespace tsumugi
