// The kinds that move whole pictures: where each screen pixel comes from at a
// mid step. Screen 16 x 8 unless a case says otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "effects/wipes/WipeKindClasses.h"
#include "unit/effects/wipe_test_support.h"

namespace tsumugi {
namespace {

using namespace wipetest;

struct SPixel {
  int32_t x, y;
  uint32_t expected;
};

struct SMoveCase {
  const char* what;
  int32_t kind, pos, max;
  std::vector<SPixel> pixels;
};

TEST(WipeMoves, WhereEachPixelComesFrom) {
  const SMoveCase cases[] = {
      // Move: TO slides in over a FROM that stays (e = 6 of 8: g = 6 rows, m = 12 columns).
      {"move down", 10, 2, 8, {{0, 0, To(0, 6)}, {3, 1, To(3, 7)}, {3, 2, From(3, 2)}, {15, 7, From(15, 7)}}},
      {"move from the right", 11, 2, 8, {{11, 0, From(11, 0)}, {12, 0, To(0, 0)}, {15, 7, To(3, 7)}}},
      {"move up", 12, 2, 8, {{0, 5, From(0, 5)}, {0, 6, To(0, 0)}, {9, 7, To(9, 1)}}},
      {"move from the left", 13, 2, 8, {{0, 0, To(12, 0)}, {3, 4, To(15, 4)}, {4, 4, From(4, 4)}}},
      // Variant 1: FROM slides out upward over a TO that stays.
      {"move out upward", 14, 2, 8, {{0, 0, From(0, 2)}, {0, 5, From(0, 7)}, {0, 6, To(0, 6)}}},
      // Door: two halves of TO close over FROM's middle (a = 4 columns, b = 2 rows).
      {"door columns",
       19,
       4,
       8,
       {{0, 0, To(4, 0)},
        {3, 0, To(7, 0)},
        {4, 0, From(4, 0)},
        {11, 7, From(11, 7)},
        {12, 7, To(8, 7)},
        {15, 7, To(11, 7)}}},
      {"door rows",
       18,
       4,
       8,
       {{0, 0, To(0, 2)},
        {0, 1, To(0, 3)},
        {0, 2, From(0, 2)},
        {0, 5, From(0, 5)},
        {0, 6, To(0, 4)},
        {0, 7, To(0, 5)}}},
      // Tokoroten: TO pushes FROM out.
      {"push down", 61, 2, 8, {{0, 0, To(0, 6)}, {0, 1, To(0, 7)}, {0, 2, From(0, 0)}}},
      {"push left", 62, 2, 8, {{0, 0, From(4, 0)}, {11, 0, From(15, 0)}, {12, 0, To(0, 0)}}},
      // Slot, 4 reels of 4 columns, M = 10: reel 0 has stopped on TO at step 5,
      // reel 1 is one row short, reel 3 still shows FROM rows 2.. over TO.
      {"slot reels",
       71,
       5,
       10,
       {{0, 0, To(0, 0)},
        {3, 7, To(3, 7)},
        {4, 0, To(4, 1)},
        {4, 7, From(4, 0)},
        {12, 0, From(12, 2)},
        {12, 6, To(12, 0)}}},
      {"slot stopped", 71, 9, 10, {{0, 0, To(0, 0)}, {15, 7, To(15, 7)}}},
      // Horizontal bands: band 3 (rows 6, 7) stands 4 columns short of TO.
      {"slot bands", 76, 5, 10, {{0, 6, From(4, 6)}, {11, 7, From(15, 7)}, {12, 6, To(0, 6)}}},
      // Center: TO scaled by one half into the rectangle (4, 2)-(12, 6).
      {"center",
       84,
       5,
       10,
       {{0, 0, From(0, 0)},
        {3, 3, From(3, 3)},
        {4, 2, To(0, 0)},
        {11, 5, To(14, 6)},
        {12, 3, From(12, 3)},
        {5, 6, From(5, 6)}}},
      {"center reversed", 85, 5, 10, {{0, 0, To(0, 0)}, {4, 2, From(0, 0)}, {11, 5, From(14, 6)}}},
      // Mode 1: TO keyed (its pixel (0, 0)) and at half strength: 0x20 x 128 >> 8 + 0x10 x 127 >> 8 = 0x17.
      {"center translucent", 86, 5, 10, {{0, 0, From(0, 0)}, {4, 2, From(4, 2)}, {5, 2, 0x00170003u}}},
  };
  for (const SMoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    CWipeBench b(16, 8);
    ASSERT_NE(b.Draw(c.kind, c.pos, c.max), 0);
    for (const SPixel& p : c.pixels) EXPECT_EQ(b.screen.At(p.x, p.y), p.expected) << p.x << "," << p.y;
  }
}

// Center reads TO from TO's own offset.
TEST(WipeMoves, CenterReadsToAtItsOffset) {
  CWipeBench b(16, 8);
  b.to = CodedPicture(20, 10, kToTag);
  const int32_t toOffset[2] = {2, 1};
  ASSERT_NE(b.Draw(84, 5, 10, nullptr, toOffset), 0);
  EXPECT_EQ(b.screen.At(4, 2), To(2, 1));
  EXPECT_EQ(b.screen.At(11, 5), To(16, 7));
}

// The drop of Grav over 17 steps on 48 rows: a fall to step 9, a bounce of
// 48 / 9 rows over steps 9-14 and one of 48 / 81 rows over steps 15-16.
TEST(WipeMoves, GravDropHeights) {
  const int32_t expected[18] = {48, 47, 46, 43, 39, 33, 27, 19, 10, 0, 3, 5, 5, 5, 3, 0, 1, 0};
  for (int32_t t = 0; t <= 17; ++t) EXPECT_EQ(CEffectSimpleWipeGrav::DropHeight(t, 17, 48), expected[t]) << t;

  CWipeBench b(16, 48);
  ASSERT_NE(b.Draw(23, 12, 17), 0);  // TO falls in: 5 rows of FROM left at the bottom
  EXPECT_EQ(b.screen.At(0, 0), To(0, 5));
  EXPECT_EQ(b.screen.At(0, 42), To(0, 47));
  EXPECT_EQ(b.screen.At(0, 43), From(0, 43));
  ASSERT_NE(b.Draw(73, 12, 17), 0);  // FROM falls out over TO
  EXPECT_EQ(b.screen.At(0, 42), To(0, 42));
  EXPECT_EQ(b.screen.At(0, 43), From(0, 0));
}

// 256-colour pictures are put through their palettes.
TEST(WipeMoves, IndexedPicturesThroughTheirPalettes) {
  CWipeBench b(16, 8);
  b.from = IndexedPicture(16, 8, kFromTag);
  b.to = IndexedPicture(16, 8, kToTag);
  ASSERT_NE(b.Draw(11, 2, 8), 0);  // FROM columns 0..11, TO from column 12
  EXPECT_EQ(b.screen.At(1, 0), b.from->palette[1]);
  EXPECT_EQ(b.screen.At(12, 1), b.to->palette[1]);
  EXPECT_EQ(b.screen.At(13, 1), b.to->palette[2]);
}

}  // namespace
}  // namespace tsumugi
