// The distortion and texture effects that rework the screen: flashback
// borders, film scratches, mosaic, radial blur, melting and row waves.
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

// The effects run on base layer 2, whose picture is put opaque.
constexpr int32_t kL = 2;

uint32_t Place(int32_t x, int32_t y) { return Rgb(x * 5 & 0xFF, y * 7 & 0xFF, 60); }

class DistortionEffects : public CScreenEffectFixture {
 protected:
  DistortionEffects() : CScreenEffectFixture(30, 22) {}
  // The layer shows the place picture over the whole screen; the effect then works on it.
  void Base() { Paint(kL, 0, 0, 30, 22, Place); }
  void DrawAt(int32_t frame) {
    Record(kL).frame = frame;
    DrawOver(kL, 0);
  }
};

TEST_F(DistortionEffects, OldFilmKeepsItsLinesAndWidthInRange) {
  Base();
  Seed();
  ASSERT_EQ(Start(kL, 55, {0, 0, 0, 30, 22, 12, 9}), 1);
  EXPECT_EQ(Record(kL).area[5], 10);
  EXPECT_EQ(Record(kL).area[6], 4);
  EXPECT_EQ(Record(kL).total, 9999);
  // Every line starts inside the region, in 1/256 pixels.
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t x = Record(kL).area[16 + 4 * i];
    EXPECT_GE(x, 0);
    EXPECT_LE(x, (30 - 4) * 256);
    EXPECT_GE(Record(kL).area[16 + 4 * i + 3], 1);
  }
  // Always drawn (chance 100 %): each line is a full-height box of the colour.
  Start(kL, 55, {0, 0, 0, 30, 22, 1, 2, 255, 0, 0, 200, 80, 100});
  DrawAt(0);
  const int32_t x = Record(kL).area[16] / 256;
  for (int32_t y = 0; y < 22; ++y) {
    EXPECT_EQ(At(x, y), 0xFF0000u) << y;
    EXPECT_EQ(At(x + 1, y), 0xFF0000u) << y;
  }
  // The same seed draws the same scratches.
  Seed(5);
  Start(kL, 55, {});
  const CLayerRecord kept = Record(kL);
  Seed(5);
  Start(kL, 55, {});
  EXPECT_EQ(std::vector<int32_t>(kept.area, kept.area + 64),
            std::vector<int32_t>(Record(kL).area, Record(kL).area + 64));
}

TEST_F(DistortionEffects, MozaicFillsWholeBlocksOnly) {
  Base();
  // Three region words (six parameters) are not taken: the whole screen.
  Start(kL, 43, {100, 4, 4, 5, 5, 5});
  EXPECT_EQ(Record(kL).area[3], 0);
  EXPECT_EQ(Record(kL).area[5], 30);
  EXPECT_EQ(Record(kL).area[6], 22);
  Seed();
  DrawAt(0);
  // 7 x 5 blocks of 4 x 4; the last two columns and rows stay as they were.
  for (int32_t by = 0; by < 5; ++by)
    for (int32_t bx = 0; bx < 7; ++bx) {
      const uint32_t c = At(bx * 4, by * 4);
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) ASSERT_EQ(At(bx * 4 + x, by * 4 + y), c) << bx << "," << by;
      // Each block shows one of its own pixels.
      bool own = false;
      for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) own |= c == Place(bx * 4 + x, by * 4 + y);
      EXPECT_TRUE(own) << bx << "," << by;
    }
  for (int32_t y = 0; y < 22; ++y) EXPECT_EQ(At(29, y), Place(29, y));
  for (int32_t x = 0; x < 30; ++x) EXPECT_EQ(At(x, 20), Place(x, 20));
  // A region given in full, and 1 x 1 blocks that draw nothing.
  Start(kL, 43, {100, 4, 4, 8, 8, 8, 8});
  DrawAt(0);
  EXPECT_EQ(At(2, 2), Place(2, 2));
  Start(kL, 43, {100, 1, 1});
  DrawAt(0);
  EXPECT_EQ(At(1, 2), Place(1, 2));
}

TEST_F(DistortionEffects, BuraBlendsAMagnifiedCopy) {
  Base();
  // Zoom 100 % and blend 50 %: the screen stays as it is.
  Start(kL, 74, {10, 15, 11, 100, 100, 50, 50});
  DrawAt(5);
  for (int32_t y = 0; y < 22; ++y)
    for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(At(x, y), Place(x, y)) << x << "," << y;
  // Zoom 200 % and blend 100 %: each pixel shows the one half way to the centre.
  Start(kL, 74, {10, 15, 11, 200, 200, 100, 100});
  DrawAt(5);
  EXPECT_EQ(At(1, 1), Place(8, 6));
  EXPECT_EQ(At(29, 21), Place(22, 16));
  EXPECT_EQ(At(15, 11), Place(15, 11));
  // The centre keeps off the screen's edges.
  Start(kL, 74, {10, -50, 99});
  EXPECT_EQ(Record(kL).area[1], 1);
  EXPECT_EQ(Record(kL).area[2], 20);
}

TEST_F(DistortionEffects, MeltDownCopiesTheRisingRowDown) {
  Base();
  Start(kL, 32, {10});
  DrawAt(10);  // the last frame: every row a copy of row 0
  for (int32_t y = 0; y < 22; ++y) EXPECT_EQ(At(7, y), Place(7, 0)) << y;
  DrawAt(5);  // c = 11 (10.5 rounded): the line at row 10
  EXPECT_EQ(At(7, 9), Place(7, 9));
  EXPECT_EQ(At(7, 10), Place(7, 10));
  EXPECT_EQ(At(7, 21), Place(7, 10));
  DrawAt(0);
  EXPECT_EQ(At(7, 21), Place(7, 21));
}

TEST_F(DistortionEffects, RasterShiftsRowsByItsWave) {
  Base();
  Start(kL, 23, {10, 0, 0});
  DrawAt(5);
  EXPECT_EQ(At(3, 3), Place(3, 3));
  // Amplitude 10 at frame 0: row 0 moves right by 10 and its first ten pixels go black.
  Start(kL, 23, {10, 10, 10});
  DrawAt(0);
  for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(At(x, 0), 0u) << x;
  EXPECT_EQ(At(10, 0), Place(0, 0));
  EXPECT_EQ(At(29, 0), Place(19, 0));
  // Amplitudes are limited to half the screen less one.
  Start(kL, 23, {10, 99, 99});
  EXPECT_EQ(Record(kL).area[1], 14);
  EXPECT_EQ(Record(kL).area[2], 14);
}

class RememberEffect : public CScreenEffectFixture {
 protected:
  RememberEffect() : CScreenEffectFixture(300, 22) {}
};

TEST_F(RememberEffect, BrightensTheBordersAndComesBackAfterALoad) {
  Paint(kL, 0, 0, 300, 22, [](int32_t, int32_t) { return Rgb(100, 100, 100); });
  ASSERT_EQ(Start(kL, 26, {}), 1);
  EXPECT_EQ(Record(kL).total, 99999);
  DrawOver(kL, 0);
  for (int32_t y = 0; y < 22; y += 7) {
    EXPECT_GT(At(0, y) >> 16, 150u) << y;
    EXPECT_GT(At(299, y) >> 16, 150u) << y;
    // Pixels pair up: both of a pair get the same amount.
    EXPECT_EQ(At(0, y), At(1, y)) << y;
  }
  EXPECT_EQ(manager_->GetEffect(26)->End(Record(kL), kL), 1);
  Record(kL).frame = 500;
  Record(kL).active = 0;
  manager_->GetEffect(26)->Restore(Record(kL), kL);
  EXPECT_EQ(Record(kL).active, 1);
  EXPECT_EQ(Record(kL).frame, 0);
  EXPECT_EQ(Record(kL).total, 99999);
}

const std::vector<SScreenCase>& Cases() {
  static const std::vector<SScreenCase> cases = {
      {23, {20, 3, 9}},
      {26, {}, SScreenCase::kReactivates},
      {32, {20, 30}},
      {43, {100, 3, 5, 2, 2, 20, 16}},
      {55, {0, 2, 0, 20, 20, 4, 2, 10, 200, 30, 5, 50, 60}},
      {74, {20, 10, 8, 150, 100, 60, 10, 0, 0, 0, 0, 20, 14}},
  };
  return cases;
}

TEST_F(DistortionEffects, EveryEffectDrawsTheSameFrameFromItsSavedRecord) { CheckRecords(Cases(), 5); }

TEST_F(DistortionEffects, WildParametersRunCleanlyFromStartToEnd) { CheckSweep(Cases()); }

}  // namespace
}  // namespace tsumugi
