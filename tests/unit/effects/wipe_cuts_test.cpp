// The kinds that cut, smear, distort or zoom rows and columns: the rows of a
// mid step as sides ('F' FROM and 'T' TO at the pixel's own column, '.' not
// drawn, '?' anything else) or the exact source of chosen pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/SystemRandom.h"
#include "unit/effects/wipe_test_support.h"

namespace tsumugi {
namespace {

using namespace wipetest;

TEST(WipeCuts, RowsAsSides) {
  const SRowCase cases[] = {
      // Curtain, 3 strips, l = t: two strips opening (3 and 2 columns of TO per slat).
      {"curtain opening", 96, 2, 1, 2, 19, {{0, T(3) + F(13) + T(3) + F(13) + T(2) + F(14) + T(2) + F(14) + F(32)}}},
      {"curtain closing", 96, 2, 1, 17, 19, {{1, T(64) + T(15) + F(1) + T(15) + F(1)}}},
      {"curtain done", 96, 2, 1, 19, 19, {{0, T(96)}}},
      {"curtain tail", 40, 2, 1, 19, 19, {{0, T(32) + Repeat('.', 8)}}},
      // Curtain2, 2 bands, l = t = 3: band 0 shows 4 rows of TO per slat, band 1 three.
      {"curtain2",
       4,
       64,
       2,
       3,
       18,
       {{0, T(4)},
        {3, T(4)},
        {4, F(4)},
        {16, T(4)},
        {19, T(4)},
        {20, F(4)},
        {32, T(4)},
        {34, T(4)},
        {35, F(4)},
        {50, T(4)},
        {51, F(4)}}},
      // Zebra, 4 row pairs, r = 1: the bottom even row and the top odd row.
      {"zebra", 4, 8, 3, 1, 4, {{0, F(4)}, {1, T(4)}, {2, F(4)}, {5, F(4)}, {6, T(4)}, {7, F(4)}}},
      {"zebra odd height", 4, 7, 3, 4, 4, {{5, T(4)}, {6, Repeat('.', 4)}}},
      // Mekuri: TO from the top, its next rows mirrored, then FROM.
      {"mekuri", 4, 8, 41, 3, 8, {{2, T(4)}, {5, F(4)}}},
      // Sudare on 64 rows (T = 100). Mode 0, b = 44: FROM rows 44, 45, 46, 47 land on 44, 45, 47, 50.
      {"sudare up", 4, 64, 42, 20, 100, {{43, F(4)}, {44, F(4)}, {45, F(4)}, {46, T(4)}, {48, T(4)}, {63, T(4)}}},
      {"sudare down", 4, 64, 44, 20, 100, {{20, F(4)}, {19, F(4)}, {18, T(4)}, {0, T(4)}}},
      {"sudare both",
       4,
       64,
       46,
       20,
       100,
       {{10, F(4)}, {9, F(4)}, {8, T(4)}, {53, F(4)}, {54, F(4)}, {55, F(4)}, {56, T(4)}, {63, T(4)}}},
  };
  CheckRowSides(cases);
}

struct SPixelCase {
  const char* what;
  int32_t w, h, kind, pos, max;
  std::vector<std::tuple<int32_t, int32_t, uint32_t>> pixels;
};

TEST(WipeCuts, WhereEachPixelComesFrom) {
  const SPixelCase cases[] = {
      // Slides on 16 x 8 with M = W + H: c = 12 - y columns of FROM.
      {"slide1", 16, 8, 4, 12, 24, {{11, 0, From(11, 0)}, {12, 0, To(0, 0)}, {6, 5, From(6, 5)}, {7, 5, To(0, 5)}}},
      {"slide2", 16, 8, 5, 12, 24, {{0, 0, From(4, 0)}, {11, 0, From(15, 0)}, {12, 0, To(0, 0)}, {0, 7, From(11, 7)}}},
      // Warp1, R = 4: row 4 shows FROM 0..3, TO 0..7 squeezed in, FROM 4..7 pushed out.
      {"warp1",
       16,
       8,
       8,
       4,
       9,
       {{3, 4, From(3, 4)},
        {4, 4, To(0, 4)},
        {11, 4, To(7, 4)},
        {12, 4, From(4, 4)},
        {4, 2, From(4, 2)},
        {5, 2, To(0, 2)},
        {11, 2, From(5, 2)},
        {15, 0, From(15, 0)}}},
      // Nurikae: FROM's column 3 smeared over 4 columns, then TO's column 4.
      {"nurikae smear", 16, 8, 22, 1, 8, {{0, 2, From(3, 2)}, {3, 2, From(3, 2)}, {4, 2, From(4, 2)}}},
      {"nurikae uncover", 16, 8, 22, 5, 8, {{3, 2, To(3, 2)}, {4, 2, To(4, 2)}, {15, 2, To(4, 2)}}},
      // Mekuri: rows 3 and 4 are the page's back, TO rows 1 and 0.
      {"mekuri back", 4, 8, 41, 3, 8, {{0, 3, To(0, 1)}, {0, 4, To(0, 0)}}},
      {"mekuri late", 4, 8, 41, 6, 8, {{0, 5, To(0, 5)}, {0, 6, To(0, 4)}, {0, 7, To(0, 3)}}},
      // Sudare's spread rows.
      {"sudare slats", 4, 64, 42, 20, 100, {{0, 47, From(0, 46)}, {0, 50, From(0, 47)}, {0, 59, From(0, 49)}}},
      {"sudare both slats", 4, 64, 46, 20, 100, {{0, 7, From(0, 8)}, {0, 0, From(0, 6)}, {0, 60, From(0, 57)}}},
      // Raster at half time (A = 0.9 W = 57.6, source TO): row 4 is shifted left
      // by 58 (cosine near 1), row 10 right by 57 (near -1).
      {"raster repeat",
       64,
       48,
       26,
       5000,
       10000,
       {{0, 4, To(58, 4)},
        {5, 4, To(63, 4)},
        {6, 4, To(63, 4)},
        {63, 4, To(63, 4)},
        {0, 10, To(0, 10)},
        {56, 10, To(0, 10)},
        {57, 10, To(0, 10)},
        {58, 10, To(1, 10)},
        {63, 10, To(6, 10)}}},
      {"raster black", 64, 48, 27, 5000, 10000, {{5, 4, To(63, 4)}, {6, 4, 0u}, {56, 10, 0u}, {57, 10, To(0, 10)}}},
      // Zoom 4x at a quarter (d = h / 2): FROM's (12, 9)-(52, 39) scaled to the screen.
      {"zoom in", 64, 48, 80, 25, 100, {{0, 0, From(12, 9)}, {8, 8, From(17, 14)}, {63, 47, From(51, 38)}}},
      {"zoom out", 64, 48, 80, 75, 100, {{0, 0, To(12, 9)}, {63, 47, To(51, 38)}}},
  };
  for (const SPixelCase& c : cases) {
    SCOPED_TRACE(c.what);
    CWipeBench b(c.w, c.h);
    ASSERT_NE(b.Draw(c.kind, c.pos, c.max), 0);
    for (const auto& [x, y, v] : c.pixels) EXPECT_EQ(b.screen.At(x, y), v) << x << "," << y;
  }
}

// Mozaic at block size 24 on 64 x 48: two block rows, two blocks and a
// 16-column rest per row, all sampled at (block + jx, block + jy) with jx, jy
// drawn x first from the program's generator.
TEST(WipeCuts, MozaicBlocksSampleTheShiftedGrid) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "after the middle" : "before the middle");
    CWipeBench b(64, 48);
    SystemRandom().Seed(99);
    CSystemRandom r;
    r.Seed(99);
    const int32_t jx = r.Next() % 16, jy = r.Next() % 24;
    ASSERT_NE(b.Draw(38, second ? 8126 : 1874, 10000), 0);
    const uint32_t tag = second ? kToTag : kFromTag;
    for (int32_t y = 0; y < 48; ++y) {
      for (int32_t x = 0; x < 64; ++x) {
        const int32_t bx = std::min(x / 24, 2) * 24, by = (y / 24) * 24;
        ASSERT_EQ(b.screen.At(x, y), Coded(tag, bx + jx, by + jy)) << x << "," << y;
      }
    }
    EXPECT_EQ(SystemRandom().State(), r.State());
  }
}

// A 20-step Mozaic starts and ends with blocks of 64 / (20 / 2) = 6 pixels.
TEST(WipeCuts, ShortMozaicStartsWithBlocks) {
  CWipeBench b(24, 12);
  ASSERT_NE(b.Draw(38, 0, 20), 0);
  EXPECT_FALSE(b.Shows(kFromTag));
  EXPECT_EQ(b.screen.At(1, 1), b.screen.At(5, 5));
  EXPECT_NE(b.screen.At(5, 5), b.screen.At(6, 5));
}

// RandomStrip: one draw per row, top to bottom; TO where the draw is below t.
TEST(WipeCuts, RandomStripRowsFollowTheGenerator) {
  CWipeBench b(16, 8);
  SystemRandom().Seed(7);
  CSystemRandom r;
  r.Seed(7);
  ASSERT_NE(b.Draw(39, 5, 10), 0);
  for (int32_t y = 0; y < 8; ++y) EXPECT_EQ(b.RowSides(y), (r.Next() % 10) < 5 ? T(16) : F(16)) << y;
}

// Zebra reads both pictures from their top-left pixel whatever the offsets.
TEST(WipeCuts, ZebraIgnoresOffsets) {
  CWipeBench b(4, 8);
  b.from = CodedPicture(10, 9, kFromTag);
  const int32_t offset[2] = {2, 1};
  ASSERT_NE(b.Draw(3, 0, 4, offset, nullptr), 0);
  EXPECT_EQ(b.screen.At(0, 0), From(0, 0));
  EXPECT_EQ(b.screen.At(3, 7), From(3, 7));
}

}  // namespace
}  // namespace tsumugi
