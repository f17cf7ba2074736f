// The kind table, the shared preparation and what every kind owes its
// callers: FROM alone at the start, TO alone at the end, nothing drawn
// outside the screen, whatever the position and length.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "base/SystemRandom.h"
#include "unit/effects/wipe_test_support.h"

namespace tsumugi {
namespace {

using namespace wipetest;

TEST(WipeKindTable, KindsZeroTo95AndNothingBeyond) {
  testing::CTestScreen screen(32, 16);
  CWipeKindSet set;
  EXPECT_EQ(set.count, 256);
  for (int32_t k = 0; k < 256; ++k) EXPECT_EQ(set.Kind(k) != nullptr, k < 96) << "kind " << k;
  EXPECT_EQ(set.Kind(-1), nullptr);
  EXPECT_EQ(set.Kind(256), nullptr);
  EXPECT_EQ(set.SpanSize(), 32 * 8);
  set.Release();
  set.Release();  // a second release does nothing
  EXPECT_EQ(set.Kind(0), nullptr);
  EXPECT_EQ(set.SpanBuffer(), nullptr);
}

TEST(WipeKindTable, EmptyAndOutOfRangeKindsDrawNothing) {
  CWipeBench b(32, 16);
  for (int32_t k : {96, 200, 255, 256, -1, INT_MIN, INT_MAX}) {
    EXPECT_EQ(b.Draw(k, 5, 10), 0) << k;
    EXPECT_EQ(b.RowSides(0), Repeat('.', 32)) << k;
  }
}

// Only the kinds that draw with puts take 256-colour pictures.
TEST(WipeKindTable, OnlyPutKindsAcceptIndexedPictures) {
  CWipeBench b(32, 16);
  std::set<int32_t> accepting;
  for (int32_t k = 10; k <= 21; ++k) accepting.insert(k);
  for (int32_t k : {23, 61, 62, 63, 64, 69, 70, 71, 72, 73, 74, 75, 76, 77}) accepting.insert(k);
  auto fromIndexed = IndexedPicture(32, 16, kFromTag);
  auto toIndexed = IndexedPicture(32, 16, kToTag);
  for (int32_t k = 0; k < 96; ++k) {
    b.screen.Fill(kBack);
    const int32_t drawn = b.kinds->DrawKind(k, fromIndexed.get(), b.to.get(), 3, 10, nullptr, nullptr);
    EXPECT_EQ(drawn != 0, accepting.count(k) == 1) << "kind " << k;
    b.screen.Fill(kBack);
    b.kinds->DrawKind(k, b.from.get(), toIndexed.get(), 10, 10, nullptr, nullptr);
    if (accepting.count(k)) {
      // At the end TO shows through its palette.
      EXPECT_EQ(b.screen.At(1, 0), toIndexed->palette[1]) << "kind " << k;
    } else {
      EXPECT_EQ(b.screen.At(1, 0), kBack) << "kind " << k;
    }
  }
}

// Where each side is read from: the offset is pulled back into the picture
// and a negative one becomes 0; a picture that cannot cover the screen
// refuses the step.
TEST(WipePrepare, OffsetsAreFittedIntoThePicture) {
  struct SCase {
    int32_t pictureW, pictureH, offsetX, offsetY;
    bool drawn;
    int32_t readX, readY;
  } cases[] = {
      {40, 16, 4, 0, true, 4, 0},   // inside: read from column 4
      {40, 16, 12, 0, true, 8, 0},  // past the right edge: pulled back to 40 - 32
      {40, 16, -5, 0, true, 0, 0},  // negative: 0
      {40, 20, 3, 9, true, 3, 4},   // past the bottom: pulled back to 20 - 16
      {40, 20, INT_MIN, INT_MAX, true, 0, 4},
      {31, 16, 0, 0, false, 0, 0},  // narrower than the screen
      {32, 15, 0, 0, false, 0, 0},  // lower than the screen
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pictureW << "x" << c.pictureH << " at " << c.offsetX << "," << c.offsetY);
    CWipeBench b(32, 16);
    b.from = CodedPicture(c.pictureW, c.pictureH, kFromTag);
    b.to = CodedPicture(c.pictureW, c.pictureH, kToTag);
    const int32_t offset[2] = {c.offsetX, c.offsetY};
    // Slide1 shows FROM whole at the start and TO whole at the end.
    EXPECT_EQ(b.Draw(4, 0, 10, offset, nullptr) != 0, c.drawn);
    EXPECT_EQ(b.screen.At(0, 0), c.drawn ? From(c.readX, c.readY) : kBack);
    EXPECT_EQ(b.screen.At(31, 15), c.drawn ? From(c.readX + 31, c.readY + 15) : kBack);
    EXPECT_EQ(b.Draw(4, 10, 10, nullptr, offset) != 0, c.drawn);
    EXPECT_EQ(b.screen.At(5, 2), c.drawn ? To(c.readX + 5, c.readY + 2) : kBack);
  }
}

TEST(WipePrepare, MissingOrUnloadedPicturesRefuse) {
  CWipeBench b(32, 16);
  CPicture empty;
  for (int32_t k = 0; k < 96; ++k) {
    EXPECT_EQ(b.kinds->DrawKind(k, nullptr, b.to.get(), 5, 10, nullptr, nullptr), 0) << k;
    EXPECT_EQ(b.kinds->DrawKind(k, b.from.get(), nullptr, 5, 10, nullptr, nullptr), 0) << k;
    EXPECT_EQ(b.kinds->DrawKind(k, &empty, b.to.get(), 5, 10, nullptr, nullptr), 0) << k;
  }
  EXPECT_EQ(b.RowSides(0), Repeat('.', 32));
}

// The soft shorelines start (and, reversed, end) with their soft edge already
// on the screen: their centre line starts at -0.15 W whatever the edge's width.
bool StartsWithBlend(int32_t k) { return k >= 54 && k <= 56; }
bool EndsWithBlend(int32_t k) { return k >= 57 && k <= 59; }

TEST(WipeEveryKind, FromAloneAtTheStartAndToAloneAtTheEnd) {
  // 64 x 48: whole curtain strips, even sizes; a length of 10000 as effect 59 draws.
  CWipeBench b(64, 48);
  for (int32_t k = 0; k < 96; ++k) {
    SCOPED_TRACE(::testing::Message() << "kind " << k);
    ASSERT_NE(b.Draw(k, 0, 10000), 0);
    if (!StartsWithBlend(k)) {
      EXPECT_TRUE(b.Shows(kFromTag)) << b.RowSides(0) << "\n" << b.RowSides(24);
    }
    ASSERT_NE(b.Draw(k, 10000, 10000), 0);
    if (!EndsWithBlend(k)) {
      EXPECT_TRUE(b.Shows(kToTag)) << b.RowSides(0) << "\n" << b.RowSides(24);
    }
    EXPECT_TRUE(b.screen.SpareRowsUntouched());
  }
}

// Positions and lengths of every size and sign, on a screen of odd sizes:
// nothing is written past the screen and sanitizers stay quiet.
TEST(WipeEveryKind, ExtremePositionsAndLengthsStayOnTheScreen) {
  CWipeBench b(37, 23);
  const int32_t values[] = {INT_MIN, -10000, -1, 0, 1, 2, 3, 7, 5000, 9999, 10000, 10001, INT_MAX - 1, INT_MAX};
  for (int32_t k = 0; k < 96; ++k) {
    for (int32_t m : values) {
      for (int32_t p : values) {
        b.Draw(k, p, m);
        ASSERT_TRUE(b.screen.SpareRowsUntouched()) << "kind " << k << " pos " << p << " max " << m;
      }
    }
  }
}

// The kinds that draw from the program's random generator draw in a fixed
// order; the others draw nothing from it.
TEST(WipeEveryKind, RandomDrawsOnlyWhereTheKindNeedsThem) {
  CWipeBench b(64, 48);
  for (int32_t k = 0; k < 96; ++k) {
    SystemRandom().Seed(1234);
    b.Draw(k, 1875, 10000);
    b.Draw(k, 1875, 10000);
    const uint32_t after = SystemRandom().State();
    CSystemRandom expected;
    expected.Seed(1234);
    int32_t draws = 0;
    if (k == 38) draws = 2 * 2;   // Mozaic: two per step
    if (k == 39) draws = 2 * 48;  // RandomStrip: one per row
    if (k == 24) draws = 2 * 48;  // the first Gaza kind of the set fills its table: 2 x H
    for (int32_t i = 0; i < draws; ++i) expected.Next();
    EXPECT_EQ(after, expected.State()) << "kind " << k;
  }
}

}  // namespace
}  // namespace tsumugi
