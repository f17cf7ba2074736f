// The shape kinds: the rows of a mid step as sides ('F' FROM, 'T' TO at the
// pixel's own column), the soft edge's exact weights, and the span records'
// limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/SystemRandom.h"
#include "unit/effects/wipe_test_support.h"

namespace tsumugi {
namespace {

using namespace wipetest;

TEST(WipeShapes, RowsAsSides) {
  const SRowCase cases[] = {
      // Circle on 16 x 8: R = t (reach 9). Row 4: h = 3; row 2: h = round(sqrt 5) = 2.
      {"circle", 16, 8, 6, 3, 9, {{4, F(5) + T(6) + F(5)}, {2, F(6) + T(4) + F(6)}, {1, F(16)}}},
      {"circle shrinking", 16, 8, 7, 6, 9, {{4, T(5) + F(6) + T(5)}, {1, T(16)}}},
      // Clock with M = 400: at a quarter the upper right quadrant (not the
      // centre row); at three quarters all but the upper left one.
      {"clock 45 degrees",
       16,
       8,
       9,
       50,
       400,
       {{0, F(8) + T(4) + F(4)}, {3, F(8) + T(1) + F(7)}, {4, F(16)}, {5, F(16)}}},
      {"clock quarter", 16, 8, 9, 100, 400, {{0, F(8) + T(8)}, {3, F(8) + T(8)}, {4, F(16)}, {7, F(16)}}},
      {"clock three quarters", 16, 8, 9, 300, 400, {{0, F(8) + T(8)}, {4, F(8) + T(8)}, {5, T(16)}, {7, T(16)}}},
      // WTogari on 16 x 8, b = 6 of 12: two points of TO from both sides.
      {"wtogari", 16, 8, 94, 6, 12, {{0, T(2) + F(12) + T(2)}, {4, T(6) + F(4) + T(6)}, {3, T(5) + F(6) + T(5)}}},
      // Togari on 16 x 8 (d = 24), a = 12: the middle rows lead.
      {"togari", 16, 8, 88, 12, 24, {{0, T(4) + F(12)}, {4, T(12) + F(4)}, {7, T(6) + F(10)}}},
      // Beach at half time on 64 x 48: centre line 32, row 0 waves to 32.17.
      {"beach", 64, 48, 36, 50, 100, {{0, T(32) + F(32)}}},
  };
  CheckRowSides(cases);
}

// The soft edge: TO, then a blend whose TO weight falls by 256 / width per
// pixel, then FROM; an edge left of the screen starts part-way down.
TEST(WipeShapes, SoftEdgeWeights) {
  constexpr uint32_t kFrom = 0x00646464u, kTo = 0x00C8C8C8u;  // 100 and 200 per channel
  auto grey = [](uint32_t v) { return v * 0x010101u; };
  struct SCase {
    const char* what;
    int32_t kind, pos, max, row;
    std::vector<std::pair<int32_t, uint32_t>> pixels;  // column, expected grey value
  } cases[] = {
      // Naname on 64 x 48 with M = S + H + W: a = t. Row 8 at t = 40 has e = -32:
      // weight 128 at column 0, 124 at column 1, FROM from column 32.
      {"naname e -32", 65, 40, 176, 8, {{0, 150}, {1, 96 + 51}, {31, 3 + 98}, {32, 100}, {63, 100}}},
      // Row 0 at t = 70: e = 6, six TO pixels, then weights 256, 252, ...
      {"naname e 6",
       65,
       70,
       176,
       0,
       {{0, 200}, {5, 200}, {6, 200}, {7, 196 + 1}, {63, (200 * 28 >> 8) + (100 * 228 >> 8)}}},
      {"naname start", 65, 0, 176, 0, {{0, 100}, {63, 100}}},
      // Beach soft at t = 0: row 0's edge is at -7, so its blend starts at 228.
      {"beach soft start", 54, 0, 100, 0, {{0, 178 + 10}, {56, 3 + 98}, {57, 100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CWipeBench b(64, 48);
    b.from = PlainPicture(64, 48, kFrom);
    b.to = PlainPicture(64, 48, kTo);
    ASSERT_NE(b.Draw(c.kind, c.pos, c.max), 0);
    for (const auto& [x, v] : c.pixels) EXPECT_EQ(b.screen.At(x, c.row), grey(v)) << "column " << x;
  }
}

// Gaza: row y's edge runs from -(W r1 / 32768) to W + W r2 / 65536 with
// r1, r2 the table's entries 2y and 2y + 1, drawn once from the generator;
// the same step always shows the same front.
TEST(WipeShapes, GazaFrontFromTheRandomTable) {
  CWipeBench b(64, 48);
  SystemRandom().Seed(4321);
  CSystemRandom r;
  r.Seed(4321);
  int32_t table[96];
  for (int32_t& v : table) v = r.Next();
  ASSERT_NE(b.Draw(24, 300, 1000), 0);
  for (int32_t y = 0; y < 48; ++y) {
    const int64_t s0 = -(64 * int64_t{table[2 * y]} / 32768);
    const int64_t e = s0 + 300 * (64 + 64 * int64_t{table[2 * y + 1]} / 65536 - s0) / 1000;
    const int32_t c = static_cast<int32_t>(std::clamp<int64_t>(e, 0, 64));
    EXPECT_EQ(b.RowSides(y), T(c) + F(64 - c)) << "row " << y;
  }
  const auto first = b.screen.Visible();
  b.Draw(25, 0, 1000);  // another Gaza kind uses the same table
  ASSERT_NE(b.Draw(24, 300, 1000), 0);
  EXPECT_EQ(b.screen.Visible(), first);
  EXPECT_EQ(SystemRandom().State(), r.State());
}

// Star, heart and turning star rows add up to exactly W (no column left
// undrawn, none drawn twice), on even and odd screens, at every step.
TEST(WipeShapes, StarAndHeartRowsCoverEachColumnOnce) {
  for (const auto& [w, h] : {std::pair{64, 48}, std::pair{37, 23}}) {
    CWipeBench b(w, h);
    for (int32_t kind : {28, 29, 30, 31, 32, 33, 78, 79}) {
      for (int32_t t = 0; t <= 200; t += 5) {
        ASSERT_NE(b.Draw(kind, t, 200), 0);
        const int32_t* span = b.kinds->SpanBuffer();
        for (int32_t y = 0; y < h; ++y) {
          int64_t sum = 0;
          for (int32_t i = 0; i < 6; ++i) {
            ASSERT_GE(span[y * 6 + i], 0) << "kind " << kind << " t " << t << " row " << y;
            sum += span[y * 6 + i];
          }
          ASSERT_EQ(sum, w) << "kind " << kind << " t " << t << " row " << y;
          ASSERT_EQ(b.RowSides(y).find_first_not_of("FT"), std::string::npos)
              << "kind " << kind << " t " << t << " row " << y;
        }
      }
    }
  }
}

// The first row of TO from the top: its columns.
std::pair<int32_t, std::string> TopRow(const CWipeBench& b) {
  for (int32_t y = 0; y < b.H(); ++y)
    if (b.ToCount(y) > 0) return {y, b.RowSides(y)};
  return {-1, ""};
}

TEST(WipeShapes, StarsStandPointUp) {
  CWipeBench b(256, 192);
  // The still star: its top point on the centre column, R = 46 above the centre.
  ASSERT_NE(b.Draw(28, 100, 1000), 0);
  auto [starTop, starRow] = TopRow(b);
  EXPECT_NEAR(starTop, 96 - 46, 2);
  EXPECT_EQ(starRow[128], 'T');
  // The turning star at a tenth of the run has turned 72 degrees: point-up again.
  ASSERT_NE(b.Draw(32, 100, 1000), 0);
  auto [turnTop, turnRow] = TopRow(b);
  EXPECT_NEAR(turnTop, 96 - 46, 5);
  EXPECT_LE(turnRow.find('T'), 128u);
  EXPECT_GE(turnRow.rfind('T'), 127u);
  // Half a point further (turn mode 1 at a sixth: 36 degrees) two points lead
  // and the centre column at their height is still FROM.
  ASSERT_NE(b.Draw(78, 1000, 6000), 0);
  auto [twoTop, twoRow] = TopRow(b);
  EXPECT_LT(twoTop, 96 - 20);
  EXPECT_EQ(twoRow[128], 'F');
  EXPECT_NE(twoRow.find('T'), std::string::npos);
}

// Hahen: unmoved shards show FROM at its own place (read at its offset);
// later the shards fly apart over TO.
TEST(WipeShapes, HahenShardsComeFromFromAtItsOffset) {
  CWipeBench b(64, 48);
  b.from = CodedPicture(64, 60, kFromTag);
  const int32_t offset[2] = {0, 5};
  ASSERT_NE(b.Draw(34, 0, 10000, offset, nullptr), 0);
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(b.screen.At(x, y), From(x, y + 5)) << x << "," << y;

  // Step 20 of 10000 is in the crack phase: each shard has moved 0.2 x its
  // speed (at least 30 pixels per unit), so about 6 pixels.
  ASSERT_NE(b.Draw(34, 20, 10000, offset, nullptr), 0);
  int32_t to = 0, from = 0;
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      const uint32_t v = b.screen.At(x, y);
      if (v == To(x, y))
        ++to;
      else if ((v >> 16) == kFromTag)
        ++from;
      else
        ADD_FAILURE() << "neither side at " << x << "," << y;
    }
  }
  EXPECT_GT(to, 0);
  EXPECT_GT(from, 0);
}

}  // namespace
}  // namespace tsumugi
