// The ripple (69), rainbow tint (96), fireflies (71) and drifting petals (70).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/collection/CEffectHamon.h"
#include "effects/collection/CEffectHanabira.h"
#include "effects/collection/CEffectHotaru.h"
#include "effects/collection/CEffectRainbow.h"
#include "graphics/CPicture.h"
#include "support/TestScreen.h"
#include "unit/effects/library_screen_support.h"

namespace tsumugi::testing {
namespace {

// ---------------------------------------------------------------- ripple ----

// The ripple needs a screen of at least 32 x 32.
class RippleTest : public CScreenEffectFixture {
 protected:
  RippleTest() : CScreenEffectFixture(64, 48) {}
  CEffectHamon& Hamon() { return *static_cast<CEffectHamon*>(manager_->GetEffect(69)); }
  static uint32_t Pattern(int32_t x, int32_t y) { return Rgb(x * 3 & 0xFF, y * 5 & 0xFF, 7); }
};

TEST_F(RippleTest, WaveTableFollowsFrontRiseAndFallOff) {
  Paint(0, 0, 0, 64, 48, Pattern);
  // Centre (32, 24), amplitude 20 without loss, wavelength 4, front 10 px per
  // frame, fixed phase, fall-off 10 px; no second picture and the fade
  // weights held at 256 until frame 20.
  ASSERT_EQ(Start(0, 69, {20, -1, 32, 24, 20, 4, 10, 0, 0, 100, 0, 20, 10}), 1);
  EXPECT_EQ(Record(0).total, 20);
  EXPECT_EQ(manager_->GetEffect(69)->IsPicturePrint(Record(0), 0), 0);
  // Frame 0: the front has not moved, so the picture is drawn unchanged.
  EXPECT_EQ(DrawAt(0, 0, 40, 24, 0x123456), Pattern(40, 24));
  DrawAt(0, 2);  // front radius 20
  const std::vector<int16_t>& t = Hamon().WaveTable();
  struct SEntry {
    int d;
    int value;
  };
  // i = 20 - d behind the front: rising 2i over 10 px, then 2(20 - i);
  // cos is 1 at even d and -1 at odd-even d = 2 mod 4.
  for (const SEntry& e : std::vector<SEntry>{{21, 0}, {20, 0}, {18, -3 * 256}, {17, 0}, {16, 8 * 256},
                                             {12, 16 * 256}, {10, -19 * 256}, {8, 16 * 256}, {0, 0}, {40, 0}})
    EXPECT_EQ(t[e.d], e.value) << "d=" << e.d;
  // Displacements along the radius: right of the centre by 16 (T = 8 px),
  // by 12 (T = 16 px), above it by 10 (T = -19 px, unit y -255: 18 px down).
  EXPECT_EQ(At(48, 24), Pattern(56, 24));
  EXPECT_EQ(At(44, 24), Pattern(60, 24));
  EXPECT_EQ(At(32, 14), Pattern(32, 32));
  // The centre pixel has distance 1 and a zero unit vector; pixels beyond the
  // front and more than 20 px behind it stay where they are.
  EXPECT_EQ(At(32, 24), Pattern(32, 24));
  EXPECT_EQ(At(53, 24), Pattern(53, 24));
  EXPECT_EQ(At(32, 44), Pattern(32, 44));
  EXPECT_EQ(At(5, 3), Pattern(5, 3));
  // Samples falling outside the picture are black.
  Paint(0, 0, 0, 64, 48, Pattern);
  Record(0).currentDest.x = 6;  // the picture moved right: column 0..5 has no source
  EXPECT_EQ(DrawAt(0, 2, 2, 2, 0x123456), 0u);
  EXPECT_EQ(At(10, 2), Pattern(4, 2));
}

TEST_F(RippleTest, LargeAmplitudeSaturatesInsteadOfWrapping) {
  Paint(0, 0, 0, 64, 48, Pattern);
  ASSERT_EQ(Start(0, 69, {20, -1, 32, 24, 200, 4, 10, 0, 0, 100, 0, 0, 10}), 1);
  DrawAt(0, 2);
  // Front 20: d = 12 (i = 8, phase 0) wants +160 px, d = 10 (i = 10, phase pi) -200 px.
  EXPECT_EQ(Hamon().WaveTable()[12], 32767);
  EXPECT_EQ(Hamon().WaveTable()[10], -32768);
}

TEST_F(RippleTest, CrossFadeRunsFromItsStartFrameToTheTotal) {
  ShowPicture(6, Rgb(200, 100, 0));
  ShowPicture(7, Rgb(0, 50, 250));
  // No displacement (amplitude 0), second picture layer 7, fade from curved frame 10.
  ASSERT_EQ(Start(6, 69, {20, 7, -1, -1, 0, 30, 10, 8, 100, 100, 0, 10}), 1);
  EXPECT_EQ(DrawAt(6, 5, 9, 9), Rgb(200, 100, 0));
  EXPECT_EQ(DrawAt(6, 15, 9, 9), Rgb(100, 75, 125));
  EXPECT_EQ(DrawAt(6, 20, 9, 9), Rgb(0, 50, 250));
  // Defaults fade into layer 0's picture from the first frame.
  ShowPicture(0, Rgb(0, 0, 0));
  ASSERT_EQ(Start(6, 69, {}), 1);
  EXPECT_EQ(DrawAt(6, 10, 32, 24), Rgb(100, 50, 0));  // the centre never moves
  // p1 = -1: the first picture twice, no fade.
  ASSERT_EQ(Start(6, 69, {20, -1, 32, 24, 0}), 1);
  EXPECT_EQ(DrawAt(6, 10, 1, 1), Rgb(200, 100, 0));
  // Missing second picture (layer without pixels) draws nothing.
  manager_->GetLayerPicture(8)->Release();
  ASSERT_EQ(Start(6, 69, {20, 8}), 1);
  EXPECT_EQ(DrawAt(6, 10, 1, 1, 0x010203), 0x010203u);
}

TEST_F(RippleTest, FieldIsKeptForTheSameCentreAndKey) {
  Paint(0, 0, 0, 64, 48, Pattern);
  const int32_t builds = Hamon().FieldBuilds();
  ASSERT_EQ(Start(0, 69, {20, -1, 10, 10}), 1);
  ASSERT_EQ(Start(0, 69, {30, -1, 10, 10, 5}), 1);
  EXPECT_EQ(Hamon().FieldBuilds(), builds + 1);
  ASSERT_EQ(Start(0, 69, {30, -1, 10, 10, 5, 30, 10, 8, 100, 100, 7}), 1);
  ASSERT_EQ(Start(0, 69, {30, -1, 11, 10}), 1);
  EXPECT_EQ(Hamon().FieldBuilds(), builds + 3);
  // Restore starts the stored ripple again at frame 0 without a new field.
  Record(0).frame = 9;
  manager_->RestoreAll();
  EXPECT_EQ(Record(0).frame, 0);
  EXPECT_EQ(Hamon().FieldBuilds(), builds + 3);
}

TEST_F(RippleTest, RecordsAndSweep) {
  CheckRecords({{69, {}, SScreenCase::kRestarts}, {69, {12, 13, 20, 10, 30, 7, 4, 3, 50}, SScreenCase::kRestarts},
                {69, {12, -1, 5, 5, 20, 5, 3, 2, 10, 1, 0, 4, 20, 0, 0, 1, 1}, SScreenCase::kRestarts}},
               5);
  CheckSweep({{69, {}}});
}

// --------------------------------------------------------------- rainbow ----

class RainbowTest : public CScreenEffectFixture {
 protected:
  CEffectRainbow& Rainbow() { return *static_cast<CEffectRainbow*>(manager_->GetEffect(96)); }
};

TEST(RainbowTable, SegmentsSplitTheScreenHeight) {
  // 600 rows: six segments of 100 rows; 601 rows: 101 rows, the last cut to 96.
  struct SCase {
    int32_t height;
    int32_t row;
    uint32_t colour;
  };
  for (const SCase& c : std::vector<SCase>{{600, 0, Rgb(255, 0, 0)},
                                           {600, 100, Rgb(255, 255, 0)},
                                           {600, 150, Rgb(128, 255, 0)},
                                           {600, 500, Rgb(255, 0, 255)},
                                           {600, 599, Rgb(255, 0, 3)},
                                           {601, 101, Rgb(255, 255, 0)},
                                           {601, 505, Rgb(255, 0, 255)},
                                           {601, 600, Rgb(255, 0, 16)}}) {
    CTestScreen screen(2, c.height);
    CEffectRainbow rainbow(nullptr);
    CLayerRecord record{};
    const int32_t params[] = {20, 100, 100, 0, 0, 0, 0};  // no scroll
    ASSERT_EQ(rainbow.Start(record, 7, params, 0), 1);
    rainbow.Calcu(record, 0);
    EXPECT_EQ(static_cast<uint32_t>(rainbow.RowColours()[static_cast<size_t>(c.row)]), c.colour)
        << c.height << " row " << c.row;
  }
}

TEST_F(RainbowTest, FullTintScrollsDownAndFollowsTheMask) {
  // Left half opaque, right half at mask 128, column 0 transparent.
  Paint(5, 0, 0, 32, 24, [](int32_t x, int32_t y) { return Rgb(x * 5, y * 7, 40); },
        [](int32_t x, int32_t) { return x == 0 ? 0 : x < 16 ? 255 : 128; });
  Seed(4);
  ASSERT_EQ(Start(5, 96, {}), 1);
  CSystemRandom expected;
  expected.Seed(4);
  for (int k = 0; k < 3; ++k) expected.Next();
  EXPECT_EQ(SystemRandom().State(), expected.State());  // three draws discarded
  screen_.Fill(Rgb(0, 0, 100));
  manager_->Calcu();
  manager_->PrintLayer(5);
  EXPECT_EQ(Rainbow().Scroll(), 1);
  // 24 rows: segments of 4 rows; after one step row r shows the colour of row r - 1.
  EXPECT_EQ(At(5, 1), Rgb(255, 0, 0));
  EXPECT_EQ(At(5, 6), Rgb(192, 255, 0));  // yellow toward green
  EXPECT_EQ(At(5, 0), Rgb(255, 0, 64));  // last row of the last segment, toward red
  EXPECT_EQ(At(0, 6), Rgb(0, 0, 100));   // mask 0: untouched
  // Mask 128 mixes the tint with the screen: (192 * 128 >> 8) + (0 * 128 >> 8) ...
  EXPECT_EQ(At(20, 6), Rgb(96, 127, 50));
  // A second layer running the effect shares (and steps) the same scroll.
  Paint(6, 0, 0, 4, 4, [](int32_t, int32_t) { return 0; }, [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(6, 96, {}), 1);
  manager_->Calcu();
  EXPECT_EQ(Rainbow().Scroll(), 2);
}

TEST_F(RainbowTest, TintCurveReverseScrollAndMissingMask) {
  Paint(5, 2, 3, 8, 8, [](int32_t, int32_t) { return Rgb(10, 20, 30); }, [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(5, 96, {20, 100, 0}), 1);
  manager_->Calcu();
  EXPECT_EQ(DrawAt(5, 0, 4, 5, 0), Rgb(10, 20, 30));  // untinted at the start
  EXPECT_EQ(DrawAt(5, 20, 2, 3, 0), static_cast<uint32_t>(Rainbow().RowColours()[3]));
  EXPECT_EQ(At(1, 3), 0u);  // left of the picture
  // Scrolling up keeps the offset within -(h - 1)..0.
  ASSERT_EQ(Start(5, 96, {20, 100, 100, 0, 0, 0, -3}), 1);
  for (int k = 0; k < 30; ++k) {
    manager_->Calcu();
    EXPECT_LE(Rainbow().Scroll(), 0);
    EXPECT_GE(Rainbow().Scroll(), -23);
  }
  EXPECT_EQ(Rainbow().Scroll(), -(90 % 24));
  // A picture without a mask plane is not drawn.
  ShowPicture(5, Rgb(10, 20, 30), 0, 0, 8, 8);
  ASSERT_EQ(Start(5, 96, {}), 1);
  EXPECT_EQ(DrawAt(5, 0, 3, 3, 0x0A0B0C), 0x0A0B0Cu);
  // Restore: frame 0 and a new scroll.
  Record(5).frame = 7;
  manager_->RestoreAll();
  EXPECT_EQ(Record(5).frame, 0);
  EXPECT_EQ(Rainbow().Scroll(), 0);
}

// ------------------------------------------------------------- fireflies ----

class FirefliesTest : public CScreenEffectFixture {
 protected:
  CEffectHotaru& Hotaru() { return *static_cast<CEffectHotaru*>(manager_->GetEffect(71)); }
  // One still dot at (16, 12): spawn rectangle 1 x 1, no velocity, no wobble.
  int StartStillDot(int32_t red, int32_t green, int32_t blue, int32_t endPercent = 100) {
    return Start(5, 71, {20, 1, 16, 12, 1, 1, 0, 0, red, green, blue, 0, 0, 0, endPercent, 15, -1, 0});
  }
};

TEST_F(FirefliesTest, GlowKernelAddsAndTakes) {
  ShowPicture(5, 0);
  ASSERT_EQ(StartStillDot(255, 255, 255), 1);
  EXPECT_EQ(manager_->GetEffect(71)->IsPicturePrint(Record(5), 5), 1);
  DrawOver(5, 0);
  // t = trunc(2 s^2) of the half-pixel distance from the block centre.
  const int t[4][4] = {{4, 20, 51, 100}, {20, 35, 68, 116}, {51, 68, 100, 148}, {100, 116, 148, 196}};
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int tv = t[r < 4 ? 3 - r : r - 4][c < 4 ? 3 - c : c - 4];
      const uint32_t v = static_cast<uint32_t>(255 - tv);
      ASSERT_EQ(At(12 + c, 8 + r), Rgb(v, v, v)) << r << "," << c;
    }
  }
  EXPECT_EQ(At(15, 11), Rgb(251, 251, 251));
  EXPECT_EQ(At(12, 8), Rgb(59, 59, 59));
  EXPECT_EQ(At(20, 12), 0u);
  EXPECT_EQ(At(11, 12), 0u);
  // Negative colours darken a white screen in a soft disc; one colour alone.
  ShowPicture(5, Rgb(255, 255, 255));
  ASSERT_EQ(StartStillDot(-255, -255, 0), 1);
  DrawOver(5, Rgb(255, 255, 255));
  EXPECT_EQ(At(15, 11), Rgb(4, 4, 255));
  EXPECT_EQ(At(19, 15), Rgb(196, 196, 255));
  // p14 = 0 fades the glow linearly: half way, half the brightness.
  ShowPicture(5, 0);
  ASSERT_EQ(StartStillDot(255, 0, 100, 0), 1);
  EXPECT_EQ(DrawAt(5, 10, 15, 11), Rgb(125, 0, 48));
  EXPECT_EQ(DrawAt(5, 20, 15, 11), 0u);
}

TEST_F(FirefliesTest, SpawnDrawsInOrderAndDotsStep) {
  ShowPicture(5, 0);
  Seed(77);
  ASSERT_EQ(Start(5, 71, {20, 1, 2, 3, 10, 10, 1, 2, 255, 255, 255, 0, 0, 10, 100, 15, -1, 20}), 1);
  CSystemRandom r;
  r.Seed(77);
  const int64_t x = (r.Next() % 10 + 2) * 256, y = (r.Next() % 10 + 3) * 256;
  const int64_t r1 = r.Next(), r2 = r.Next();
  const int64_t cycle = 15 + r.Next() % 60;
  const int64_t step = r.Next() % cycle;
  const CEffectHotaru::SDot& d = Hotaru().Dot(10);
  EXPECT_EQ(d.x, x);
  EXPECT_EQ(d.y, y);
  EXPECT_EQ(d.vx, 256 + r1 % 128 - 64);
  EXPECT_EQ(d.vy, 512 + r2 % 256 - 128);
  EXPECT_EQ(d.cycle, cycle);
  EXPECT_EQ(d.step, step);
  EXPECT_EQ(SystemRandom().State(), r.State());
  // Restore spawns again from the stored parameters, drawing the same way.
  const CEffectHotaru::SDot spawned = d;
  Hotaru().MutableDot(10).x = 0;
  Record(5).frame = 6;
  Seed(77);
  manager_->RestoreAll();
  EXPECT_EQ(Record(5).frame, 0);
  EXPECT_EQ(d.x, spawned.x);
  EXPECT_EQ(d.step, spawned.step);
  // One step: the wobble (amplitude 20, automatic) goes across the main
  // direction of travel, here vertical travel, so into x.
  const CEffectHotaru::SDot before = d;
  manager_->PrintLayer(5);
  const int64_t s = (before.step + 1) % before.cycle;
  const double q = std::cos(s * 6.28318 / before.cycle) * 20 * 256;
  EXPECT_EQ(d.x, before.x + before.vx + static_cast<int64_t>(std::trunc(q * 0.2 + 0.5)));
  EXPECT_EQ(d.y, before.y + before.vy);
  // p12 keeps the dots and settings.
  const CEffectHotaru::SDot kept = d;
  ASSERT_EQ(Start(5, 71, {20, 1, 20, 20, 1, 1, 9, 9, 0, 0, 0, 0, 1, 10}), 1);
  EXPECT_EQ(Hotaru().Dot(10).x, kept.x);
  EXPECT_EQ(Hotaru().Motion().spawnX, 2);
}

TEST_F(FirefliesTest, DefaultsDieAtOnceAndRangesAreLimited) {
  ShowPicture(5, Rgb(1, 2, 3));
  ASSERT_EQ(Start(5, 71, {}), 1);
  EXPECT_EQ(Record(5).area[2], 32);
  EXPECT_EQ(Record(5).area[3], 24 - 180);
  DrawOver(5, Rgb(1, 2, 3));
  for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(Hotaru().Dot(i).cycle, 0) << i;
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(At(x, y), Rgb(1, 2, 3));
  // Dead dots stay dead without respawn and come back with it.
  manager_->PrintLayer(5);
  EXPECT_EQ(Hotaru().Dot(0).cycle, 0);
  ASSERT_EQ(Start(5, 71, {20, 1, 16, 12, 1, 1, 0, 0, 255, 255, 255, 1}), 1);
  Hotaru().MutableDot(0).cycle = 0;
  manager_->PrintLayer(5);
  EXPECT_NE(Hotaru().Dot(0).cycle, 0);
  struct SCase {
    int32_t p1, p13, wantP1, wantP13;
  };
  for (const SCase& c : std::vector<SCase>{{200, 500, 200, 400}, {100, 500, 100, 500}, {700, 0, 600, 0}}) {
    ASSERT_EQ(Start(5, 71, {20, c.p1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, c.p13}), 1);
    EXPECT_EQ(Record(5).area[1], c.wantP1);
    EXPECT_EQ(Record(5).area[13], c.wantP13);
  }
}

// --------------------------------------------------------- drifting petals ----

class PetalsTest : public CScreenEffectFixture {
 protected:
  CEffectHanabira& Hanabira() { return *static_cast<CEffectHanabira*>(manager_->GetEffect(70)); }
  // A sheet of cols x rows cells of 4 x 4, cell k filled with CellColour(k), mask 255.
  void Sheet(int32_t n, int32_t cols, int32_t rows) {
    Paint(n, 0, 0, cols * 4, rows * 4, [cols](int32_t x, int32_t y) { return CellColour(y / 4 * cols + x / 4); },
          [](int32_t, int32_t) { return 255; });
  }
  static uint32_t CellColour(int32_t k) { return Rgb(20 + k * 25, 200 - k * 20, 7 * k); }
  // Parameters of one still petal at (16, 12) with 4 x 4 cells: spread 0, no
  // velocity, no sway.
  static std::vector<int32_t> Still(int32_t kinds, int32_t frames, int32_t subSteps, int32_t flip) {
    return {20, 1, 4, 4, 0, kinds, 16, 12, 0, 0, 0, 0, 0, 0, 100, 100, 0, 50, frames, flip, 0, 0, subSteps};
  }
};

TEST_F(PetalsTest, CountLimitsAndSpawnOrder) {
  struct SCase {
    int32_t p1, p13, want;
  };
  for (const SCase& c : std::vector<SCase>{{500, 0, 300}, {300, 50, 250}, {0, 0, 1}, {-5, 0, 1}, {100, 400, 1}}) {
    ASSERT_EQ(Start(5, 70, {20, c.p1, 100, 100, 0, 1, 600, 300, 100, -100, 10, 0, 0, c.p13}), 1);
    EXPECT_EQ(Record(5).area[1], c.want) << c.p1 << "," << c.p13;
  }
  Seed(31);
  ASSERT_EQ(Start(2, 70, {20, 1, 100, 100, 0, 2, 50, 60, 10, 3, -4, 0, 0, 0, 100, 100, 100, 50, 3, 1, 0, 0, 2}), 1);
  CSystemRandom r;
  r.Seed(31);
  const int64_t counter = r.Next() % 12;
  const int64_t x = (r.Next() % 20 + 50 - 5) * 100, y = (r.Next() % 20 + 60 - 5) * 100;
  const int64_t r1 = r.Next(), r2 = r.Next();
  const int64_t cycle = r.Next() % 50 + 25 + 2;
  const int64_t step = r.Next() % cycle;
  const int64_t flip = r.Next() % 100 < 50 ? 1 : 0;
  const CEffectHanabira::SPetal& p = Hanabira().Petal(600);
  EXPECT_EQ(p.counter, counter);
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  EXPECT_EQ(p.vx, 300 + r1 % 150 - 75);
  EXPECT_EQ(p.vy, -400 + r2 % 200 - 100);
  EXPECT_EQ(p.cycle, cycle);
  EXPECT_EQ(p.step, step);
  EXPECT_EQ(p.flip, flip);
  EXPECT_EQ(SystemRandom().State(), r.State());
  // Restore spawns the block again from the stored parameters.
  Hanabira().MutablePetal(600).counter = -1;
  Seed(31);
  manager_->RestoreAll();
  EXPECT_EQ(p.counter, counter);
  EXPECT_EQ(p.x, x);
  // Layer 3's start leaves layer 2's block alone.
  const CEffectHanabira::SPetal kept = p;
  ASSERT_EQ(Start(3, 70, {}), 1);
  EXPECT_EQ(Hanabira().Petal(600).x, kept.x);
  EXPECT_EQ(Hanabira().Petal(600).counter, kept.counter);
}

TEST_F(PetalsTest, OneCellSheetDrawsEveryPetalAndStopsAtTheTotal) {
  Sheet(5, 1, 1);
  ASSERT_EQ(Start(5, 70, Still(1, 1, 1, 0)), 1);
  EXPECT_EQ(manager_->GetEffect(70)->IsPicturePrint(Record(5), 5), 0);
  DrawOver(5, Rgb(1, 1, 1));
  EXPECT_EQ(At(14, 10), CellColour(0));
  EXPECT_EQ(At(17, 13), CellColour(0));
  EXPECT_EQ(At(13, 10), Rgb(1, 1, 1));
  EXPECT_EQ(At(0, 0), Rgb(1, 1, 1));  // the sheet itself is not put
  // Opacity below 100 puts the cell translucently, like a direct translucent put.
  std::vector<int32_t> half = Still(1, 1, 1, 0);
  half[14] = half[15] = 50;
  ASSERT_EQ(Start(5, 70, half), 1);
  DrawOver(5, Rgb(1, 1, 1));
  const uint32_t translucent = At(15, 11);
  screen_.Fill(Rgb(1, 1, 1));
  manager_->GetLayerPicture(5)->TransMaskPut(14, 10, 0, 0, 4, 4, 50);
  EXPECT_EQ(translucent, At(15, 11));
  EXPECT_NE(translucent, CellColour(0));
  // Frame at the total, opacity 0, or p4 = -1: nothing is drawn.
  EXPECT_EQ(DrawAt(5, 20, 15, 11, 0x222222), 0x222222u);
  std::vector<int32_t> off = Still(1, 1, 1, 0);
  off[4] = -1;
  ASSERT_EQ(Start(5, 70, off), 1);
  EXPECT_EQ(DrawAt(5, 0, 15, 11, 0x222222), 0x222222u);
  off[4] = 0;
  off[14] = off[15] = 0;
  ASSERT_EQ(Start(5, 70, off), 1);
  EXPECT_EQ(DrawAt(5, 0, 15, 11, 0x222222), 0x222222u);
}

TEST_F(PetalsTest, PetalsLeavingTheScreenDieUnlessReborn) {
  Sheet(5, 1, 1);
  // Fast to the right from the centre: gone past w + 2 within a few frames.
  std::vector<int32_t> p = {20, 1, 4, 4, 0, 1, 16, 12, 0, 10, 0, 0, 0, 0, 100, 100, 0, 50, 1, 0};
  ASSERT_EQ(Start(5, 70, p), 1);
  for (int k = 0; k < 4; ++k) DrawOver(5, 0);
  EXPECT_EQ(Hanabira().Petal(1500).counter, -1);
  for (int k = 0; k < 3; ++k) DrawOver(5, 0);
  EXPECT_EQ(Hanabira().Petal(1500).counter, -1);
  // With p11 a dead petal is born again at the spawn centre and stepped once.
  p[11] = 1;
  ASSERT_EQ(Start(5, 70, p), 1);
  Hanabira().MutablePetal(1500).counter = -1;
  DrawOver(5, 0);
  EXPECT_NE(Hanabira().Petal(1500).counter, -1);
  EXPECT_EQ(At(static_cast<int32_t>(Hanabira().Petal(1500).x / 100), 11), CellColour(0));
}

TEST_F(PetalsTest, AnimationKeepsTheKindAndLoopsItsCells) {
  // Two kinds of four cells on a 4 x 2 sheet.
  Sheet(5, 4, 2);
  for (int32_t flip : {0, 1}) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      Seed(seed);
      ASSERT_EQ(Start(5, 70, Still(2, 4, 1, flip)), 1);
      const CEffectHanabira::SPetal& petal = Hanabira().Petal(1500);
      int64_t c = petal.counter;
      const int64_t kind = c / 4;
      const int64_t delta = petal.flip ? 3 : 1;  // -1 within the block of four
      for (int k = 0; k < 6; ++k) {
        c = kind * 4 + (c % 4 + delta) % 4;
        DrawOver(5, 0);
        ASSERT_EQ(petal.counter, c);
        ASSERT_EQ(At(15, 11), CellColour(static_cast<int32_t>(c))) << "flip " << flip << " seed " << seed;
      }
      if (flip == 0) {
        EXPECT_EQ(petal.flip, 0);
      }
    }
  }
}

TEST_F(PetalsTest, SubStepsCrossFadeBetweenCells) {
  // One kind of two cells, four sub-steps: counter c shows cells c / 4 and the
  // next one at (100 - 25 (c % 4)) and 25 (c % 4) percent.
  Sheet(5, 2, 1);
  Seed(9);
  ASSERT_EQ(Start(5, 70, Still(1, 2, 4, 1)), 1);
  const CEffectHanabira::SPetal& petal = Hanabira().Petal(1500);
  CPicture* sheet = manager_->GetLayerPicture(5);
  for (int k = 0; k < 9; ++k) {
    DrawOver(5, 0);
    const std::vector<uint32_t> drawn = screen_.Visible();
    const int64_t d = petal.counter / 4, f = petal.counter % 4 * 25;
    const int64_t e = petal.flip ? (d % 2 == 0 ? d + 1 : d - 1) : ((d + 1) % 2 == 0 ? d - d % 2 : d + 1);
    screen_.Fill(0);
    sheet->ChangeTransPut(14, 10, static_cast<int32_t>(d * 4), 0, 4, 4, static_cast<int>(100 - f),
                          static_cast<int>(f), sheet, static_cast<int32_t>(e * 4), 0);
    ASSERT_EQ(drawn, screen_.Visible()) << "counter " << petal.counter;
  }
}

// ------------------------------------------------------------- all four ----

using RippleParticleTest = CScreenEffectFixture;

TEST_F(RippleParticleTest, RecordsAndSweep) {
  CheckRecords({{96, {}, SScreenCase::kRestarts},
                {96, {12, 30, 80, 1, 0, 0, -2}, SScreenCase::kRestarts},
                {71, {}, SScreenCase::kReactivates},
                {71, {30, 40, 0, 0, 32, 24, 1, 1, -100, 200, 50, 1, 0, 0, 0, 5, 45, 30}, SScreenCase::kReactivates},
                {70, {}, SScreenCase::kReactivates},
                {70, {30, 50, 4, 4, 0, 2, 16, 12, 8, 1, 1, 1, 0, 0, 40, 90, 100, 10, 2, 1, 0, 0, 3},
                 SScreenCase::kReactivates}},
               5);
  // A screen below 32 x 32 gets no ripple.
  Scene();
  ASSERT_EQ(Start(5, 69, {}), 1);
  screen_.Fill(0x010101);
  manager_->PrintLayer(5);
  EXPECT_EQ(At(16, 12), 0x010101u);
  CheckSweep({{69, {}}, {96, {}}, {71, {}}, {70, {}}});
}

}  // namespace
}  // namespace tsumugi::testing
