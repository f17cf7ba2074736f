// The water and swaying effects: reflection 24, heat haze 22, swaying 92,
// grass field 93, waterfall 91 and cloud ceiling 82.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/SystemRandom.h"
#include "effects/collection/CEffectCloud.h"
#include "effects/collection/CEffectGrassPlane.h"
#include "unit/effects/library_screen_support.h"

namespace tsumugi {
namespace {

using testing::CScreenEffectFixture;
using testing::Rgb;
using testing::SScreenCase;

constexpr int32_t kW = 32, kH = 24;
// Base layer: its picture is put opaque before the effects that ask for it.
constexpr int32_t kBase = 2;
// A character layer for the effects that draw a picture themselves.
constexpr int32_t kChar = 6;

uint32_t Place(int32_t x, int32_t y) { return Rgb(x * 7 + 3, y * 10 + 5, (x + y) * 3); }
// Each pixel tells its own column and row.
uint32_t Coded(int32_t x, int32_t y) { return Rgb(x + 1, y + 1, 200); }

class WaterSwayEffects : public CScreenEffectFixture {
 protected:
  WaterSwayEffects() : CScreenEffectFixture(kW, kH) {}

  void Base() { Paint(kBase, 0, 0, kW, kH, Place); }
  std::vector<uint32_t> Row(int32_t y) {
    std::vector<uint32_t> row(kW);
    for (int32_t x = 0; x < kW; ++x) row[x] = At(x, y);
    return row;
  }
  std::vector<uint32_t> PlaceRow(int32_t y) {
    std::vector<uint32_t> row(kW);
    for (int32_t x = 0; x < kW; ++x) row[x] = Place(x, y);
    return row;
  }
  // The first column of row y that is not the background (black), or -1.
  int32_t LeftEdge(int32_t y) {
    for (int32_t x = 0; x < kW; ++x)
      if (At(x, y) != 0) return x;
    return -1;
  }
  int32_t Shift(int32_t i) { return manager_->scratch[i]; }
};

uint32_t Mix(uint32_t pixel, uint32_t partner) {
  uint32_t out = 0;
  for (int s = 16; s >= 0; s -= 8) {
    const uint32_t d = pixel >> s & 0xFF, p = partner >> s & 0xFF;
    out |= ((d * 160 >> 8) + (p * 96 >> 8)) << s;
  }
  return out;
}

// --- Water reflection ----------------------------------------------------------

TEST_F(WaterSwayEffects, WaterMirrorsRowsFromAboveTheHorizonOnly) {
  Base();
  ASSERT_EQ(Start(kBase, 24, {}), 1);
  EXPECT_EQ(Record(kBase).area[1], kH / 2);
  EXPECT_EQ(Record(kBase).total, 99999);
  // The first print runs the wave at clock 1: the last row mirrors row 17.
  Start(kBase, 24, {20, kH - 1});
  DrawOver(kBase, 0);
  for (int32_t y = 0; y < kH - 1; ++y) ASSERT_EQ(Row(y), PlaceRow(y)) << y;
  EXPECT_EQ(Row(kH - 1), PlaceRow(17));

  // Clock 2, horizon 16: rows above stay, row 16 mirrors row 6, every row below
  // copies one from above the horizon.
  Start(kBase, 24, {20, 16});
  DrawOver(kBase, 0);
  for (int32_t y = 0; y < 16; ++y) ASSERT_EQ(Row(y), PlaceRow(y)) << y;
  EXPECT_EQ(Row(16), PlaceRow(6));
  for (int32_t y = 16; y < kH; ++y) {
    bool found = false;
    for (int32_t s = 0; s < 16 && !found; ++s) found = Row(y) == PlaceRow(s);
    EXPECT_TRUE(found) << y;
  }
  // Sources that fall above the top take row 0; the horizon is clamped.
  Start(kBase, 24, {20, -50});
  EXPECT_EQ(Record(kBase).area[1], 0);
  DrawOver(kBase, 0);
  for (int32_t y = 0; y < kH; ++y) ASSERT_EQ(Row(y), PlaceRow(0)) << y;

  EXPECT_EQ(manager_->GetEffect(24)->End(Record(kBase), kBase), 1);
  Record(kBase).area[1] = 900;
  Record(kBase).frame = 40;
  manager_->RestoreAll();
  EXPECT_EQ(Record(kBase).area[1], kH - 1);
  EXPECT_EQ(Record(kBase).frame, 0);
  EXPECT_EQ(Record(kBase).total, 99999);
}

// --- Heat haze -----------------------------------------------------------------

TEST_F(WaterSwayEffects, HazeShiftsStayWithinTheSumOfTheWavesAndFadeIn) {
  Solid(kBase, 0xFF8040, -1);
  ASSERT_EQ(Start(kBase, 22, {}), 1);
  // Without a frame count the haze runs until it is replaced.
  EXPECT_EQ(Record(kBase).total, 9999);
  EXPECT_EQ(Record(kBase).area[2], kH);
  int32_t widest = 0;
  for (int32_t f = 0; f < 300; f += 7) {
    Record(kBase).frame = f;
    DrawOver(kBase, 0);
    for (int32_t i = 0; i < kH; ++i) widest = std::max(widest, std::abs(Shift(i)));
  }
  EXPECT_LE(widest, 19);
  EXPECT_GE(widest, 12);

  // Fading in over 40 frames: nothing at frame 0 but the rounding of a zero
  // shift (160 + 96 = 256 loses the fractions), growing shifts after.
  Start(kBase, 22, {100, 0, kH, 40});
  Record(kBase).frame = 0;
  DrawOver(kBase, 0);
  for (int32_t i = 0; i < kH; ++i) ASSERT_EQ(Shift(i), 0);
  EXPECT_EQ(At(3, 3), 0xFE8040u);
  const auto widestAt = [&](int32_t f) {
    Record(kBase).frame = f;
    DrawOver(kBase, 0);
    int32_t m = 0;
    for (int32_t i = 0; i < kH; ++i) m = std::max(m, std::abs(Shift(i)));
    return m;
  };
  EXPECT_LE(widestAt(4), 2);
  EXPECT_GE(widestAt(39), 12);
  // After the fade-in the waves repeat every 9000 frames.
  Record(kBase).frame = 9045;
  manager_->Calcu();
  EXPECT_EQ(Record(kBase).frame, 45);
  Record(kBase).frame = 30;
  manager_->Calcu();
  EXPECT_EQ(Record(kBase).frame, 30);
}

TEST_F(WaterSwayEffects, HazeMixesEachBandRowWithItsShiftedCopy) {
  Base();
  // One still wave of 5 pixels (the others silent): every band row shifts by 5.
  // The band 12 + 20 is cut to the 12 rows left.
  Start(kBase, 22, {100, 12, 20, 0, 100, 100, 100, 5, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Record(kBase).area[2], 12);
  DrawOver(kBase, 0);
  for (int32_t y = 0; y < 12; ++y) ASSERT_EQ(Row(y), PlaceRow(y)) << y;
  for (int32_t y = 12; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) {
      const uint32_t want = x < kW - 5 ? Mix(Place(x, y), Place(x + 5, y)) : Place(x, y);
      ASSERT_EQ(At(x, y), want) << x << "," << y;
    }
  }
  // -5 rounds to -4 (half toward zero); the partner lies to the left.
  Start(kBase, 22, {100, 0, kH, 0, 100, 100, 100, -5, 0, 0, 0, 0, 0, 0, 0, 0});
  DrawOver(kBase, 0);
  for (int32_t x = 0; x < kW; ++x) {
    const uint32_t want = x >= 4 ? Mix(Place(x, 7), Place(x - 4, 7)) : Place(x, 7);
    ASSERT_EQ(At(x, 7), want) << x;
  }
  // A shift of the screen width leaves the rows alone.
  Start(kBase, 22, {100, 0, kH, 0, 100, 100, 100, kW, 0, 0, 0, 0, 0, 0, 0, 0});
  DrawOver(kBase, 0);
  for (int32_t y = 0; y < kH; ++y) ASSERT_EQ(Row(y), PlaceRow(y)) << y;
}

// --- Swaying layers ------------------------------------------------------------

TEST_F(WaterSwayEffects, SwayLeansOnItsCycleWithTheAnchoredRowStill) {
  Paint(kChar, 11, 4, 10, 16, Coded, [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(kChar, 92, {}), 1);
  EXPECT_EQ(Record(kChar).total, 20);
  // The top row swings from the left to the right over 10 frames and back;
  // the bottom row stays where the layer stands.
  const int32_t tops[] = {11 - 9, 11, 11 + 10, 11, 11 - 9};
  const int32_t frames[] = {0, 5, 10, 15, 19};
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(DrawAt(kChar, frames[k], 0, 0), 0u);
    EXPECT_EQ(LeftEdge(4), tops[k]) << frames[k];
    EXPECT_EQ(At(tops[k], 4), Coded(0, 0));
    EXPECT_EQ(LeftEdge(19), 11) << frames[k];
    EXPECT_EQ(At(11, 19), Coded(0, 15));
  }
  // Anchored at the top: the top row stays, the bottom one leans.
  Start(kChar, 92, {20, 20, 10, 10, 50, 2, 1, -1, 1});
  DrawAt(kChar, 0);
  EXPECT_EQ(LeftEdge(4), 11);
  EXPECT_EQ(LeftEdge(19), 11 - 8);
  // Any drawing mode but 2 shows nothing.
  Start(kChar, 92, {20, 20, 10, 10, 50, 0});
  DrawAt(kChar, 0);
  for (int32_t y = 0; y < kH; ++y) ASSERT_EQ(LeftEdge(y), -1) << y;
  // Another layer's picture, drawn where this layer stands.
  Record(7).active = 1;
  Record(7).currentDest = {11, 4, 10, 16};
  Start(7, 92, {20, 20, 10, 10, 50, 2, 1, kChar});
  DrawAt(7, 10, 0, 0);
  EXPECT_EQ(At(21, 4), Coded(0, 0));
}

TEST_F(WaterSwayEffects, SwayLoopsOrRestsAtItsTotalAndRunsItsRipple) {
  Paint(kChar, 11, 4, 10, 16, Coded, [](int32_t, int32_t) { return 255; });
  Start(kChar, 92, {20, 20, 10, 10, 50, 2, 1});
  for (int32_t i = 0; i < 25; ++i) {
    DrawFrame();
    manager_->Advance(1);
  }
  EXPECT_LT(Record(kChar).frame, 20);
  // Without the loop the counter stops at the total, leaning fully left.
  Start(kChar, 92, {20, 20, 10, 10, 50, 2, 0});
  for (int32_t i = 0; i < 25; ++i) {
    DrawFrame();
    manager_->Advance(1);
  }
  EXPECT_EQ(Record(kChar).frame, 20);
  DrawOver(kChar, 0);
  EXPECT_EQ(LeftEdge(4), 11 - 9);

  // A ripple of 3 pixels over 4 rows with no swing: row 0 at phase 0 leans 3
  // right, and the phase steps 1 a frame round the period.
  Start(kChar, 92, {100, 20, 0, 0, 50, 2, 1, -1, 0, 3, 4, 1, 0});
  DrawAt(kChar, 0);
  EXPECT_EQ(LeftEdge(4), 14);
  EXPECT_EQ(LeftEdge(6), 11 - 1);
  for (int32_t k = 1; k <= 5; ++k) {
    manager_->Calcu();
    EXPECT_EQ(Record(kChar).area[12], k % 4);
  }
}

TEST_F(WaterSwayEffects, GrassWaveGrowsTowardTheNearRowsAndPastThem) {
  Paint(kBase, 0, 0, kW, kH, Coded);
  // No gusts: the base wave alone. Rows up to the near row never move more than
  // the strength; rows below it continue the perspective and move more.
  ASSERT_EQ(Start(kBase, 93, {100, 12, 12, 500, 100, 0, 100, 0}), 1);
  int32_t fieldMax = 0, belowMax = 0;
  for (int32_t f = 0; f < 20; ++f) {
    Record(kBase).frame = f;
    DrawOver(kBase, 0);
    for (int32_t i = 0; i <= 12; ++i) fieldMax = std::max(fieldMax, std::abs(Shift(i)));
    belowMax = std::max(belowMax, std::abs(Shift(kH - 1)));
  }
  EXPECT_LE(fieldMax, 100);
  EXPECT_GT(belowMax, 100);
  // At frame 0 the far row is at distance 500: cos(40) x 100 / 5 = -13.34 is
  // rounded to -12 into the table and once more to -11 for the drawing.
  Record(kBase).frame = 0;
  DrawOver(kBase, 0);
  EXPECT_EQ(Shift(0), -11);
  // Strength 0: the picture drawn opaque exactly where the layer stands.
  Start(kBase, 93, {100, 12, 12, 500, 100, 0, 0, 0});
  DrawOver(kBase, 0x777777);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) ASSERT_EQ(At(x, y), Coded(x, y)) << x << "," << y;

  // A picture taller than the screen: its rows past the screen height do not move.
  Paint(kBase, 0, -6, kW, 30, Coded);
  Start(kBase, 93, {100, 12, 12, 500, 100, 0, 100, 0});
  DrawOver(kBase, 0);
  for (int32_t y = kH - 6; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) ASSERT_EQ(At(x, y), Coded(x, y + 6)) << x << "," << y;
}

TEST_F(WaterSwayEffects, GrassGustsDrawInOrderWaitOutTheirDelayAndBend) {
  Paint(kBase, 0, 0, kW, kH, Coded);
  auto* grass = static_cast<CEffectGrassPlane*>(manager_->GetEffect(93));
  // Start places all twenty gusts: four draws for a gust, one for its place.
  Seed(77);
  CSystemRandom r;
  r.Seed(77);
  Start(kBase, 93, {100, 12, 12, 500, 100, 0, 100, 1});
  r.Next();
  const int32_t strength = r.Next() % 100 + 50;
  const int32_t speed = 50 * (r.Next() % 60 + 70) / 100;
  const int32_t half = 20 * (r.Next() % 40 + 80) / 100;
  const int32_t place = 100 + r.Next() % 400;
  EXPECT_EQ(grass->delay[0], 0);
  EXPECT_EQ(grass->strength[0], strength);
  EXPECT_EQ(grass->speed[0], speed);
  EXPECT_EQ(grass->halfWidth[0], half);
  EXPECT_EQ(grass->position[0], place);
  for (int32_t k = 0; k < 95; ++k) r.Next();
  EXPECT_EQ(SystemRandom().State(), r.State());

  // The wave alone, then one gust in the middle of the field.
  Start(kBase, 93, {100, 12, 12, 500, 100, 0, 100, 0});
  DrawOver(kBase, 0);
  const std::vector<int32_t> wave(manager_->scratch, manager_->scratch + kH);
  Start(kBase, 93, {100, 12, 12, 500, 100, 0, 100, 1});
  grass->position[0] = 200;
  grass->halfWidth[0] = 60;
  grass->strength[0] = 100;
  grass->speed[0] = 9;
  grass->delay[0] = 2;
  DrawOver(kBase, 0);
  EXPECT_EQ(std::vector<int32_t>(manager_->scratch, manager_->scratch + kH), wave);
  manager_->Calcu();
  EXPECT_EQ(grass->delay[0], 1);
  EXPECT_EQ(grass->position[0], 200);
  grass->delay[0] = 0;
  DrawOver(kBase, 0);
  int32_t bent = 0;
  for (int32_t i = 0; i < kH; ++i) {
    const int32_t extra = Shift(i) - wave[i];
    EXPECT_GE(extra, 0) << i;
    if (extra > 0) ++bent;
  }
  EXPECT_GT(bent, 0);
  EXPECT_LT(bent, 12);
  // Near to far: the gust moves its speed deeper each frame.
  manager_->Calcu();
  EXPECT_EQ(grass->position[0], 209);
  // Gust counts beyond the twenty slots take the twenty.
  Start(kBase, 93, {100, 12, 12, 500, 100, 0, 100, 21});
  for (int32_t i = 0; i < CEffectGrassPlane::kGusts; ++i) grass->delay[i] = 3;
  grass->speed[0] = 7;
  manager_->Calcu();
  EXPECT_EQ(grass->speed[0], 7);
}

TEST_F(WaterSwayEffects, GrassPlacesItsGustsAgainFromTheSavedRecord) {
  Paint(kBase, 0, 0, kW, kH, Coded);
  Seed(5);
  Start(kBase, 93, {100, 12, 12, 500, 100, 1, 100, 8});
  DrawOver(kBase, 0);
  const std::vector<uint32_t> first = screen_.Visible();
  uint8_t bytes[CLayerRecord::kByteSize];
  WriteLayerRecord(Record(kBase), bytes);
  for (int32_t i = 0; i < 30; ++i) manager_->Calcu();
  manager_->ResetAll();
  ReadLayerRecord(bytes, &Record(kBase));
  Seed(5);
  manager_->RestoreAll();
  DrawOver(kBase, 0);
  EXPECT_EQ(screen_.Visible(), first);
}

// --- Waterfall -----------------------------------------------------------------

TEST_F(WaterSwayEffects, WaterfallStretchesAndThinsTheStreamDownward) {
  // The texture on the effect's own layer: 8 x 16, fully opaque mask.
  Paint(kChar, 0, 0, 8, 16, Coded, [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(kChar, 91, {100, 2, 3, 10}), 1);
  const auto scaled = [](uint32_t c, int32_t u) {
    return Rgb(((c >> 16 & 0xFF) * u) >> 8, ((c >> 8 & 0xFF) * u) >> 8, ((c & 0xFF) * u) >> 8);
  };
  // The top row carries the scroll position at full weight; lower rows reach
  // further into the texture and grow lighter (speed 1, acceleration 0.2).
  DrawAt(kChar, 0);
  for (int32_t c = 0; c < 8; ++c) {
    EXPECT_EQ(At(2 + c, 3), Coded(c, 0)) << c;
    EXPECT_EQ(At(2 + c, 4), scaled(Coded(c, 1), 216)) << c;
    EXPECT_EQ(At(2 + c, 5), scaled(Coded(c, 2), 191)) << c;
  }
  EXPECT_EQ(At(1, 3), 0u);
  EXPECT_EQ(At(10, 3), 0u);
  EXPECT_EQ(At(2, 13), 0u);
  // Three frames on, the top row shows texture row -2, that is 14.
  DrawAt(kChar, 3);
  EXPECT_EQ(At(2, 3), Coded(0, 14));
  // The scroll stays inside one texture height.
  Record(kChar).frame = 20;
  manager_->Calcu();
  EXPECT_EQ(Record(kChar).frame, 4);

  // No initial speed: no colour added, no scroll.
  Start(kChar, 91, {100, 2, 3, 10, -1, 0});
  EXPECT_EQ(DrawAt(kChar, 0, 2, 3, 0x404040), 0x404040u);
  EXPECT_EQ(At(5, 8), 0x404040u);
  Record(kChar).frame = 50;
  manager_->Calcu();
  EXPECT_EQ(Record(kChar).frame, 50);
  // Drawing mode 1 draws nothing.
  Start(kChar, 91, {100, 2, 3, 10, -1, 100, 20, 1});
  EXPECT_EQ(DrawAt(kChar, 0, 2, 3), 0u);
}

TEST_F(WaterSwayEffects, WaterfallIsCutAtEveryScreenEdge) {
  Paint(kChar, 0, 0, 8, 16, Coded, [](int32_t, int32_t) { return 255; });
  // Taller than the space left: the last screen rows only.
  Start(kChar, 91, {100, 28, 20, 24});
  DrawOver(kChar, 0);
  EXPECT_EQ(At(28, 20), Coded(0, 0));
  EXPECT_EQ(At(31, 20), Coded(3, 0));
  EXPECT_TRUE(screen_.SpareRowsUntouched());
  // Left of and above the screen: the texture is cut with it.
  Start(kChar, 91, {100, -3, -2, 10});
  DrawOver(kChar, 0);
  const uint32_t c = Coded(3, 2);
  EXPECT_EQ(At(0, 0), Rgb(((c >> 16 & 0xFF) * 191) >> 8, ((c >> 8 & 0xFF) * 191) >> 8, ((c & 0xFF) * 191) >> 8));
  EXPECT_EQ(At(5, 0), 0u);
  // No acceleration: the water keeps its speed, each row at full weight.
  Start(kChar, 91, {100, 2, 3, 10, -1, 100, 0});
  DrawOver(kChar, 0);
  EXPECT_EQ(At(4, 8), Coded(2, 5));
  // A texture without a mask draws nothing.
  Paint(kChar, 0, 0, 8, 16, Coded);
  Start(kChar, 91, {100, 2, 3, 10});
  EXPECT_EQ(DrawAt(kChar, 0, 2, 3), 0u);
}

// --- Cloud ceiling ---------------------------------------------------------------

// A 64 x 32 texture whose pixels tell their column and row.
uint32_t Sky(int32_t x, int32_t y) { return Rgb(x * 4 + 2, y * 8 + 1, 50); }

TEST_F(WaterSwayEffects, CloudHorizonRowIsCompressedByTheDistanceRatio) {
  Paint(kChar, 0, 0, 64, 32, Sky);
  ASSERT_EQ(Start(kChar, 82, {}), 1);
  EXPECT_EQ(Record(kChar).area[1], kH);
  EXPECT_EQ(Record(kChar).total, 9999);
  Start(kChar, 82, {9999, 10});
  DrawOver(kChar, 0x111111);
  // The horizon row lies at distance 500: five texture pixels a screen pixel,
  // texture row 400 mod 32, centred on the screen's middle column.
  for (int32_t x = 0; x < kW; ++x) ASSERT_EQ(At(x, 9), Sky((5 * x) % 64, 16)) << x;
  // The top row (distance 108.7, texture row 8) is close to the texture's own
  // scale, and the band ends at row 10.
  EXPECT_EQ(At(16, 0), Sky(16, 8));
  EXPECT_EQ(At(17, 0), Sky(17, 8));
  EXPECT_EQ(At(18, 0), Sky(18, 8));
  EXPECT_EQ(At(24, 0), Sky(24, 8));
  for (int32_t y = 10; y < kH; ++y) ASSERT_EQ(At(4, y), 0x111111u) << y;
  // The eye height cancels out; 0 draws the same.
  const std::vector<uint32_t> withEye = screen_.Visible();
  Start(kChar, 82, {9999, 10, 0, 50, 0});
  DrawOver(kChar, 0x111111);
  EXPECT_EQ(screen_.Visible(), withEye);
}

TEST_F(WaterSwayEffects, CloudScrollsOnceForEachPrintAfterTheCounterMoved) {
  Paint(kChar, 0, 0, 64, 32, Sky);
  auto* cloud = static_cast<CEffectCloud*>(manager_->GetEffect(82));
  Start(kChar, 82, {9999, 10});
  DrawOver(kChar, 0);
  EXPECT_EQ(cloud->scrollY, 0);
  manager_->Advance(5);
  DrawOver(kChar, 0);
  EXPECT_EQ(cloud->scrollY, 50);
  EXPECT_EQ(Record(kChar).frame, 0);
  manager_->Advance(1);
  DrawOver(kChar, 0);
  // Two half-row steps: the top row shows the next texture row (the sky drifts up).
  EXPECT_EQ(cloud->scrollY, 100);
  EXPECT_EQ(At(16, 0), Sky(16, 9));
  // The scroll wraps inside the texture, both ways.
  Start(kChar, 82, {9999, 10, -150, 3100});
  manager_->Advance(1);
  DrawOver(kChar, 0);
  EXPECT_EQ(cloud->scrollX, 6400 - 150);
  EXPECT_EQ(cloud->scrollY, 3100);
  manager_->Advance(1);
  DrawOver(kChar, 0);
  EXPECT_EQ(cloud->scrollY, 3000);
  EXPECT_EQ(manager_->GetEffect(82)->End(Record(kChar), kChar), 1);
}

TEST_F(WaterSwayEffects, CloudTintGrowsTowardTheHorizonAndMaskBlends) {
  Paint(kChar, 0, 0, 64, 32, [](int32_t, int32_t) { return Rgb(200, 50, 120); });
  // Taking 100 away at the horizon: 9 of 10 steps on the last row, none on the first.
  Start(kChar, 82, {9999, 10, 0, 0, 200, 100, 500, 100, 0, 1, -100});
  DrawOver(kChar, 0);
  EXPECT_EQ(At(3, 0), Rgb(200, 50, 120));
  EXPECT_EQ(At(3, 9), Rgb(110, 0, 30));
  // Adding red only from row 8: half the tint on the last row.
  Start(kChar, 82, {9999, 10, 0, 0, 200, 100, 500, 100, 0, 1, 40, 0, 0, 8});
  DrawOver(kChar, 0);
  EXPECT_EQ(At(3, 7), Rgb(200, 50, 120));
  EXPECT_EQ(At(3, 8), Rgb(200, 50, 120));
  EXPECT_EQ(At(3, 9), Rgb(220, 50, 120));
  // Through the mask: 0 leaves the screen, 255 writes, 128 blends.
  Paint(kChar, 0, 0, 64, 32, [](int32_t, int32_t) { return Rgb(200, 100, 0); },
        [](int32_t x, int32_t) { return x < 20 ? 0 : x < 40 ? 255 : 128; });
  Start(kChar, 82, {9999, 1, 0, 0, 200, 100, 500, 100, 1});
  DrawOver(kChar, Rgb(0, 0, 100));
  // One row: the band is its own horizon, five texture pixels a screen pixel from column 0.
  EXPECT_EQ(At(0, 0), Rgb(0, 0, 100));
  EXPECT_EQ(At(4, 0), Rgb(200, 100, 0));
  EXPECT_EQ(At(8, 0), Rgb(100, 50, 50));
}

// --- Save and load; wild parameters -----------------------------------------------

TEST_F(WaterSwayEffects, EveryEffectDrawsTheSameFrameFromItsSavedRecord) {
  CheckRecords({{22, {100}},
                {92, {}},
                {92, {50, 20, 6, 4, 30, 2, 1, 13, 1, 2, 5, 2}},
                {91, {100, 3, 2, 12}},
                {91, {100, 0, 0, 24, 13, 70, 10}},
                {82, {9999, 12, 0, 0}},
                {24, {}, SScreenCase::kReactivates}},
               5);
}

TEST_F(WaterSwayEffects, WildParametersRunCleanlyFromStartToEnd) {
  CheckSweep({{24, {}}, {22, {}}, {92, {}}, {93, {}}, {91, {}}, {82, {}}});
}

}  // namespace
}  // namespace tsumugi
