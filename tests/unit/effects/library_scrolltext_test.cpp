// The scrolls and text reveals: tiled scrolling pictures, a sentence written
// cell by cell and rolling credits with their fade profile.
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

uint32_t Place(int32_t x, int32_t y) { return Rgb(x & 0xFF, y & 0xFF, 9); }

class ScrollTextEffects : public CScreenEffectFixture {
 protected:
  static constexpr uint32_t kBack = 0x00102030;
};

TEST_F(ScrollTextEffects, ScrollTilesThePictureShiftedBySpeedTimesFrames) {
  Paint(5, 0, 0, 32, 24, Place);
  ASSERT_EQ(Start(5, 39, {40, 3, -2}), 1);
  Record(5).frame = 30;
  DrawOver(5, kBack);
  // x: 90 mod 32 = 26; y: -60 mod 24 taken non-negative = 12.
  for (int32_t y = 0; y < 24; y += 5)
    for (int32_t x = 0; x < 32; x += 3) ASSERT_EQ(At(x, y), Place((x - 26 + 32) % 32, (y - 12 + 24) % 24)) << x;
}

TEST_F(ScrollTextEffects, ScrollEndsOrLoopsAtItsTotal) {
  Paint(5, 0, 0, 32, 24, Place);
  Start(5, 39, {10, 3});
  manager_->Advance(10);
  EXPECT_EQ(Record(5).effect, 0);
  DrawOver(5, kBack);
  EXPECT_EQ(At(4, 4), Place(4, 4));
  // Looping: the end goes back to frame 0 and the logic step wraps a frame past the total.
  Start(5, 39, {10, 3, 0, 1});
  manager_->Advance(10);
  EXPECT_EQ(Record(5).effect, 39);
  EXPECT_EQ(Record(5).frame, 0);
  Record(5).frame = 13;
  manager_->Calcu();
  EXPECT_EQ(Record(5).frame, 3);
}

TEST_F(ScrollTextEffects, PoleScrollMovesByEveryFrameOfAnAdvance) {
  Paint(5, 0, 0, 32, 24, Place);
  ASSERT_EQ(Start(5, 94, {0, 3, 1}), 1);
  EXPECT_EQ(Record(5).total, 9999);
  EXPECT_EQ(Record(5).area[13], 1);
  manager_->Advance(5);
  manager_->Calcu();
  EXPECT_EQ(Record(5).area[14], 15);
  EXPECT_EQ(Record(5).area[15], 5);
  DrawOver(5, kBack);
  EXPECT_EQ(At(15, 5), Place(0, 0));
  EXPECT_EQ(At(14, 4), Place(31, 23));
  // Speeds that move backwards are drawn from the other side.
  Start(5, 94, {0, -4});
  manager_->Advance(2);
  manager_->Calcu();
  EXPECT_EQ(Record(5).area[14], -8);
  DrawOver(5, kBack);
  EXPECT_EQ(At(24, 0), Place(0, 0));
  // Not looping: at the total the offsets stop.
  Start(5, 94, {0, 1, 0, 0});
  Record(5).frame = 9999;
  manager_->Calcu();
  const int32_t x = Record(5).area[14];
  Record(5).frame = 12000;
  manager_->Calcu();
  EXPECT_EQ(Record(5).frame, 9999);
  EXPECT_EQ(Record(5).area[14], x);
}

class SentenceEffect : public CScreenEffectFixture {
 protected:
  SentenceEffect() : CScreenEffectFixture(48, 16) {}
  // A 40 x 8 picture of 4 x 4 cells (10 columns, 2 rows), every pixel opaque.
  void Sheet() { Paint(5, 0, 0, 40, 8, [](int32_t x, int32_t y) { return Rgb(x + 1, y + 1, 1); }); }
  bool Shown(int32_t x, int32_t y) { return At(x, y) == Rgb(x + 1, y + 1, 1); }
};

TEST_F(SentenceEffect, WritesTheCellsLineByLine) {
  Sheet();
  ASSERT_EQ(Start(5, 133, {20, 4, 4}), 1);
  Record(5).frame = 10;  // 10 of 20 cells: the first row complete
  DrawOver(5, 0);
  for (int32_t x = 0; x < 40; ++x) {
    EXPECT_TRUE(Shown(x, 2)) << x;
    EXPECT_FALSE(Shown(x, 5)) << x;
  }
  Record(5).frame = 13;  // 13 cells: three of the second row
  DrawOver(5, 0);
  EXPECT_TRUE(Shown(11, 6));
  EXPECT_FALSE(Shown(12, 6));
}

TEST_F(SentenceEffect, VerticalWritingStartsAtTheRightmostColumn) {
  Sheet();
  Start(5, 133, {20, 4, 4, 1});
  Record(5).frame = 2;  // the rightmost column of two cells
  DrawOver(5, 0);
  EXPECT_TRUE(Shown(38, 6));
  EXPECT_FALSE(Shown(35, 1));
  EXPECT_FALSE(Shown(0, 1));
  Record(5).frame = 3;  // and the top cell of the next column
  DrawOver(5, 0);
  EXPECT_TRUE(Shown(34, 1));
  EXPECT_FALSE(Shown(34, 5));
}

TEST_F(SentenceEffect, TheCellBeingWrittenAppearsByItsMode) {
  Sheet();
  // Four steps per cell: frame 3 of 40 with 80 steps is step 6, cell 1 at 50 %.
  struct SCase {
    int32_t mode;
    int32_t x, y;
    bool shown;
  };
  const SCase cases[] = {
      {0, 4, 0, true},  {0, 7, 3, true},                     // fully
      {3, 5, 1, true},  {3, 4, 0, false},                    // its central half
      {4, 5, 2, true},  {4, 6, 2, false},                    // its first half of the width
      {9, 5, 1, false},                                      // an unknown mode draws nothing
  };
  for (const SCase& c : cases) {
    Start(5, 133, {40, 4, 4, 0, c.mode, 4});
    Record(5).frame = 3;
    DrawOver(5, 0);
    EXPECT_EQ(Shown(c.x, c.y), c.shown) << "mode " << c.mode << " " << c.x << "," << c.y;
    EXPECT_TRUE(Shown(1, 1)) << c.mode;
  }
}

class StaffRollEffect : public CScreenEffectFixture {
 protected:
  StaffRollEffect() : CScreenEffectFixture(8, 400) {}
};

TEST_F(StaffRollEffect, DefaultsFadeTheTopAndBottomAndShowTheMiddleFully) {
  // The first pixel is the colour key.
  Paint(5, 0, 0, 8, 400, [](int32_t x, int32_t y) { return (x == 0 && y == 0) ? 0u : Rgb(200, 200, 200); });
  ASSERT_EQ(Start(5, 80, {}), 1);
  DrawOver(5, Rgb(0, 0, 100));
  for (int32_t y : {200, 240, 279}) EXPECT_EQ(At(3, y), Rgb(200, 200, 200)) << y;
  EXPECT_EQ(At(3, 0), Rgb(0, 0, 100));     // 0 % at the top
  // Row 100 at 50 %: a = 128.
  EXPECT_EQ(At(3, 100), Rgb(100, 100, 150));
  // Row 399 at 3 % (a = 7), fading out towards the bottom.
  EXPECT_EQ(At(3, 399), Rgb(7 * 200 >> 8, 7 * 200 >> 8, (7 * 200 >> 8) + (249 * 100 >> 8)));
}

TEST_F(StaffRollEffect, ByMaskWeighsTheOpacityWithTheMask) {
  Paint(5, 0, 0, 8, 400, [](int32_t, int32_t) { return Rgb(200, 200, 200); },
        [](int32_t x, int32_t) { return x < 4 ? 255 : 0; });
  Start(5, 80, {20, 2});
  DrawOver(5, 0);
  // j = (256 x 255) / 256 = 255: (255 x 200) >> 8.
  EXPECT_EQ(At(1, 240), Rgb(199, 199, 199));
  EXPECT_EQ(At(6, 240), 0u);
}

TEST_F(StaffRollEffect, StartAndLoadKeepTheRowsInOrderAndRestart) {
  Paint(5, 0, 0, 8, 40, [](int32_t, int32_t) { return Rgb(1, 2, 3); });
  Start(5, 80, {20, 1, 0, 50, 100, 100, 50, 0, 300, 100, 900, -5, 0, 5});
  const int32_t* w = Record(5).area;
  EXPECT_EQ(w[8], 300);
  EXPECT_EQ(w[9], 300);
  EXPECT_EQ(w[10], 400);
  EXPECT_EQ(w[11], 400);
  EXPECT_EQ(w[12], 1);
  Start(5, 80, {20, 1, 0, 50, 100, 100, 50, 0, 100, 200, 280, 380, 2, 7});
  EXPECT_EQ(Record(5).area[13], 1);
  Start(5, 80, {20, 1, 0, 50, 100, 100, 50, 0, 100, 200, 280, 380, 3, 0});
  EXPECT_EQ(Record(5).area[13], 2);
  manager_->Advance(7);
  Record(5).effect = 80;
  manager_->RestoreAll();
  EXPECT_EQ(Record(5).frame, 0);
  EXPECT_EQ(Record(5).total, 20);
  EXPECT_EQ(Record(5).active, 1);
  // Further pieces without a file are skipped.
  DrawOver(5, 0);
}

const std::vector<SScreenCase>& Cases() {
  static const std::vector<SScreenCase> cases = {
      {39, {20, 5, 3, 1}},
      {94, {0, 5, -3}},
      {133, {20, 4, 4, 0, 2, 3}},
      {133, {20, 4, 4, 1, 6, 3}},
      {80, {20, 1, 0, 50, 100, 100, 50, 0, 4, 8, 14, 20}, SScreenCase::kRestarts},
  };
  return cases;
}

TEST_F(ScrollTextEffects, EveryEffectDrawsTheSameFrameFromItsSavedRecord) {
  CheckRecords(Cases(), 5);
  CheckRecords(Cases(), 13);
}

TEST_F(ScrollTextEffects, WildParametersRunCleanlyFromStartToEnd) { CheckSweep(Cases()); }

}  // namespace
}  // namespace tsumugi
