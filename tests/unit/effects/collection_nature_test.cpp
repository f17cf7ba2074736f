// The scenery effects of leaves, sparkles, the steamed window, dappled light
// and fish: their drawing on a small screen, their limits, their use of the
// one random generator, their records through a save and wild parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/collection/CEffectBathWindow.h"
#include "effects/collection/CEffectFish.h"
#include "effects/collection/CEffectKira.h"
#include "effects/collection/CEffectKomorebi.h"
#include "effects/collection/CEffectKonoha.h"
#include "graphics/CPicture.h"
#include "unit/effects/library_screen_support.h"

namespace tsumugi {
namespace {

using testing::CScreenEffectFixture;
using testing::Rgb;
using testing::SScreenCase;

constexpr int32_t kW = 128;
constexpr int32_t kH = 96;
// The sheet layer: not a base layer, so its picture is put through its mask.
constexpr int32_t kL = 6;

// Cell colours of the sheets: column c, row r.
uint32_t CellColour(int32_t c, int32_t r) { return Rgb(40 + 20 * c, 30 + 50 * r, 200); }

// A generator advanced n draws from a seed: what the effect should leave behind.
uint32_t StateAfter(uint32_t seed, int64_t draws) {
  CSystemRandom r;
  r.Seed(seed);
  for (int64_t i = 0; i < draws; ++i) r.Next();
  return r.State();
}

class NatureEffects : public CScreenEffectFixture {
 protected:
  NatureEffects() : CScreenEffectFixture(kW, kH) {
    // A sparkle sprite whose blue byte rises towards the middle; the rest of it stays clear.
    SparkleSheet([](int32_t x, int32_t y) { return (x >= 16 && x < 48 && y >= 16 && y < 48) ? 200u : 0u; });
  }

  CEffectKira* Kira() { return dynamic_cast<CEffectKira*>(manager_->GetEffect(CEffectKira::kNumber)); }
  CEffectBathWindow* Bath() {
    return dynamic_cast<CEffectBathWindow*>(manager_->GetEffect(CEffectBathWindow::kNumber));
  }
  CEffectKonoha* Konoha() { return dynamic_cast<CEffectKonoha*>(manager_->GetEffect(CEffectKonoha::kNumber)); }

  // The sparkle picture with the given blue byte per pixel (red and green set too,
  // so that only blue can count).
  void SparkleSheet(uint32_t (*blue)(int32_t, int32_t)) {
    CEffectKira* k = Kira();
    ASSERT_NE(k, nullptr);
    k->picture.Release();
    k->picture.Resize(64, 64);
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) k->picture.WritePixels32()[y * 64 + x] = Rgb(90, 90, blue(x, y));
    k->picture.loaded = 1;
    k->FillBrightness();
    k->loadedFlag = 1;
  }

  // A sheet of cols x rows cells of cw x ch pixels on layer kL, fully opaque.
  void Sheet(int32_t cols, int32_t rows, int32_t cw, int32_t ch) {
    Paint(kL, 0, 0, cols * cw, rows * ch, [cw, ch](int32_t x, int32_t y) { return CellColour(x / cw, y / ch); },
          [](int32_t, int32_t) { return 255; });
  }

  // Pixels of the screen that differ from the background.
  std::vector<std::pair<int32_t, int32_t>> Changed(uint32_t background) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x)
        if (At(x, y) != background) out.emplace_back(x, y);
    return out;
  }

  static std::vector<SScreenCase> Cases() {
    return {
        {CEffectKonoha::kNumber, {0, 4, 4, 2, 2, 30, 3, 1, 15, 0, 20}},
        {CEffectKira::kNumber, {0, 5, 40, 40, 40, 20}, SScreenCase::kReactivates},
        {CEffectBathWindow::kNumber, {20, 20, 1, 0}},
        {CEffectKomorebi::kNumber, {20, 13, 60, -40, 90}},
        {CEffectFish::kNumber, {0, 5, 4, 4, 0, 0, 60, 40, 2, 2, 2, 1, 4, 500}},
    };
  }
};

// ---------------------------------------------------------------- leaf spiral

TEST_F(NatureEffects, LeafTableRoundsHalfUpAndTruncates) {
  const CEffectKonoha* k = Konoha();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->table[0][0], 256);
  EXPECT_EQ(k->table[0][1], 0);
  EXPECT_EQ(k->table[90][0], 0);
  EXPECT_EQ(k->table[90][1], 256);
  // cos 180 degrees is -256 + 0.5 before truncation toward zero.
  EXPECT_EQ(k->table[180][0], -255);
  EXPECT_EQ(k->table[270][1], -255);
}

TEST_F(NatureEffects, LeafStartsEndlessWithDefaults) {
  Sheet(1, 1, 32, 32);
  ASSERT_EQ(Start(kL, 104, {5}), 1);
  const int32_t* p = Record(kL).area;
  const std::vector<int32_t> want = {999999, 32, 32, 1, 1, 100, 3, 7, 15, 0, 1000, 0, kW / 2, kH / 2};
  EXPECT_EQ(std::vector<int32_t>(p, p + 14), want);
  EXPECT_EQ(Record(kL).total, 999999);
  EXPECT_EQ(manager_->GetEffect(104)->IsPicturePrint(Record(kL), kL), 0);
  // The frame counter restarts at the delay once it passes 10000.
  Start(kL, 104, {0, 32, 32, 1, 1, 100, 3, 7, 15, 0, 1000, 3});
  Record(kL).frame = 10000;
  manager_->Calcu();
  EXPECT_EQ(Record(kL).frame, 10000);
  Record(kL).frame = 10001;
  manager_->Calcu();
  EXPECT_EQ(Record(kL).frame, 3);
}

TEST_F(NatureEffects, LeafRadiusGrowsShrinksAndWraps) {
  // One 2 x 2 leaf at angle 0 (one arm, no turning) from a centre at (20, 40):
  // its left column is at 19 + radius.
  Sheet(1, 1, 2, 2);
  struct SCase {
    int32_t start, end, speed, frame, radius;
  };
  const SCase cases[] = {
      {0, 1000, 7, 0, 0},   {0, 1000, 7, 3, 21},  {0, 20, 7, 3, 1},   // outward, wrapping at 20
      {10, 0, 3, 1, 7},     {10, 0, 3, 4, 8},                          // inward, wrapping at 10
      {4, -6, 3, 2, 0},     {4, -6, 3, 4, 2},                          // inward, held at 0 until the wrap
      {5, 5, 3, 9, 5},                                                  // no span: the start radius
  };
  for (const SCase& c : cases) {
    Start(kL, 104, {0, 2, 2, 1, 1, 1, 1, c.speed, 0, c.start, c.end, 0, 20, 40});
    Record(kL).frame = c.frame;
    DrawOver(kL, 0);
    const auto changed = Changed(0);
    ASSERT_EQ(changed.size(), 4u) << c.start << " " << c.end << " " << c.frame;
    EXPECT_EQ(changed[0], std::make_pair(19 + c.radius, 39)) << c.start << " " << c.end << " " << c.frame;
  }
}

TEST_F(NatureEffects, LeafArmsDelayAndTurningColumns) {
  // The first leaf is already one arm step round: a quarter turn with four arms.
  Sheet(1, 1, 1, 1);
  Start(kL, 104, {0, 1, 1, 1, 1, 1, 4, 0, 0, 8, 100, 0, 20, 40});
  DrawOver(kL, 0);
  EXPECT_EQ(Changed(0), (std::vector<std::pair<int32_t, int32_t>>{{20, 48}}));

  // A delay of 2: at frame 0 only leaf 2 shows; each frame adds one more.
  Start(kL, 104, {0, 1, 1, 1, 1, 3, 1, 0, 0, 8, 100, 2, 40, 40});
  for (int32_t frame = 0; frame < 4; ++frame) {
    Record(kL).frame = frame;
    DrawOver(kL, 0);
    EXPECT_EQ(Changed(0).size(), static_cast<size_t>(std::min(frame + 1, 3))) << frame;
  }

  // Eight columns: the cell changes every 45 degrees, the first centred on angle 0.
  Sheet(8, 1, 2, 2);
  Start(kL, 104, {0, 2, 2, 1, 8, 1, 1, 0, 1, 0, 100, 0, 40, 40});
  const std::pair<int32_t, int32_t> angleColumn[] = {{0, 0}, {22, 0}, {23, 1}, {67, 1}, {68, 2}, {337, 7}, {338, 0}};
  for (auto [angle, column] : angleColumn) {
    Record(kL).frame = angle;
    DrawOver(kL, 0);
    EXPECT_EQ(At(39, 39), CellColour(column, 0)) << angle;
  }

  // Leaf i takes cell row i % rows.
  Sheet(1, 3, 1, 1);
  Start(kL, 104, {0, 1, 1, 3, 1, 4, 1, 0, 0, 10, 100, 0, 40, 40});
  DrawOver(kL, 0);
  // Leaves 0..3 at 0, 90, 180 and 270 degrees; -2550 / 256 truncates to -9.
  EXPECT_EQ(At(50, 40), CellColour(0, 0));
  EXPECT_EQ(At(40, 50), CellColour(0, 1));
  EXPECT_EQ(At(31, 40), CellColour(0, 2));
  EXPECT_EQ(At(40, 31), CellColour(0, 0));
  EXPECT_EQ(Changed(0).size(), 4u);
}

TEST_F(NatureEffects, LeafZeroArmsOrColumnsStillDraw) {
  Sheet(2, 1, 2, 2);
  for (const std::vector<int32_t>& params :
       {std::vector<int32_t>{0, 2, 2, 1, 0, 1, 0, 0, 0, 0, 100, 0, 40, 40},
        std::vector<int32_t>{0, 2, 2, 1, 1000, 1, -3, 0, 0, 0, 100, 0, 40, 40}}) {
    Start(kL, 104, params);
    DrawOver(kL, 0);
    EXPECT_EQ(At(39, 39), CellColour(0, 0));
  }
  // No leaves, or no picture: nothing.
  Start(kL, 104, {0, 2, 2, 1, 1, 0});
  DrawOver(kL, 0);
  EXPECT_TRUE(Changed(0).empty());
}

// ---------------------------------------------------------------- sparkles

class SparkleLimits : public CScreenEffectFixture {
 protected:
  SparkleLimits() : CScreenEffectFixture(800, 600) {}
};

TEST_F(SparkleLimits, AreaAndCountAreLimited) {
  struct SCase {
    std::vector<int32_t> params;
    std::vector<int32_t> want;  // p1..p5
  };
  const SCase cases[] = {
      {{}, {20, 32, 32, 735, 535}},
      {{0, 0}, {1, 32, 32, 735, 535}},
      {{0, 50, 0, 0, 100, 100}, {20, 32, 32, 100, 100}},
      {{0, 5, 700, 32, 200, 10}, {5, 700, 32, 67, 10}},
      {{0, 5, 2000, 2000, 0, -5}, {5, 768, 568, 1, 1}},
      {{0, 5, 40, 40, INT32_MAX, INT32_MAX}, {5, 40, 40, 727, 527}},
  };
  for (const SCase& c : cases) {
    ASSERT_EQ(Start(5, 42, c.params), 1);
    EXPECT_EQ(std::vector<int32_t>(Record(5).area + 1, Record(5).area + 6), c.want);
    EXPECT_EQ(Record(5).total, 99999);
  }
}

TEST_F(NatureEffects, SparklesSpawnInsideTheAreaWithFourDraws) {
  Seed(77);
  // Corners are held at 32 and more: the area lies that far in.
  ASSERT_EQ(Start(5, 42, {0, 20, 70, 64, 20, 1}), 1);
  EXPECT_EQ(Record(5).area[5], 1);  // cut to fit above the bottom margin
  // Length, x, y, then the starting counter, for each sparkle.
  EXPECT_EQ(SystemRandom().State(), StateAfter(77, 4 * 20));
  for (const CEffectKira::SSparkle& s : Kira()->sparkles) {
    EXPECT_GE(s.length, 5);
    EXPECT_LE(s.length, 12);
    EXPECT_GE(s.counter, 0);
    EXPECT_LT(s.counter, s.length);
    EXPECT_GE(s.x + 32, 70);
    EXPECT_LT(s.x + 32, 90);
    EXPECT_EQ(s.y, 32);
  }
  // A second layer's Start respawns the one shared set.
  const CEffectKira::SSparkle first = Kira()->sparkles[0];
  Seed(78);
  Start(7, 42, {0, 20, 70, 64, 20, 1});
  const CEffectKira::SSparkle second = Kira()->sparkles[0];
  EXPECT_FALSE(first.length == second.length && first.x == second.x && first.y == second.y &&
               first.counter == second.counter);
}

TEST_F(NatureEffects, SparklePeaksAtSeventyPercentOfItsLife) {
  // No layer picture: only the sparkle is drawn.
  Start(9, 42, {0, 1});
  Kira()->sparkles[0] = {6, 10, 40, 36, };
  const std::pair<int32_t, uint32_t> steps[] = {{7, 200}, {8, 113}, {9, 29}};
  for (auto [counter, add] : steps) {
    DrawOver(9, Rgb(10, 20, 30));
    EXPECT_EQ(Kira()->sparkles[0].counter, counter);
    // The block's top-left is (40, 36); its bright square starts 16 in.
    EXPECT_EQ(At(56, 52), Rgb(10 + add, 20 + add, std::min(255u, 30 + add))) << counter;
    EXPECT_EQ(At(55, 52), Rgb(10, 20, 30)) << counter;  // blue 0: never changed
  }
  // The next frame respawns it (three draws) at counter 0, which shows nothing.
  Seed(5);
  DrawOver(9, Rgb(10, 20, 30));
  EXPECT_EQ(Kira()->sparkles[0].counter, 0);
  EXPECT_EQ(SystemRandom().State(), StateAfter(5, 3));
  EXPECT_TRUE(Changed(Rgb(10, 20, 30)).empty());
  // Brightness saturates at 255.
  Kira()->sparkles[0] = {6, 10, 40, 36};
  DrawOver(9, Rgb(250, 100, 100));
  EXPECT_EQ(At(60, 60), Rgb(255, 255, 255));
  EXPECT_EQ(manager_->GetEffect(42)->End(Record(9), 9), 1);
}

TEST_F(NatureEffects, SparkleNearTheEdgeIsClippedToTheScreen) {
  Start(9, 42, {0, 1});
  Kira()->sparkles[0] = {6, 10, kW, kH};
  DrawOver(9, 0);
  // The corner is held at (w - 32, h - 32); the bright square reaches the last pixel.
  EXPECT_EQ(At(kW - 16, kH - 16), Rgb(200, 200, 200));
  EXPECT_EQ(At(kW - 1, kH - 1), Rgb(200, 200, 200));
  EXPECT_TRUE(screen_.SpareRowsUntouched());
}

TEST_F(NatureEffects, SparklesWithoutTheirPictureStayInert) {
  Kira()->loadedFlag = 0;
  Solid(5, Rgb(1, 2, 3), 255);
  Start(5, 42, {0, 20});
  Seed(9);
  DrawOver(5, 0);
  EXPECT_TRUE(Changed(Rgb(1, 2, 3)).empty());
  EXPECT_EQ(SystemRandom().State(), StateAfter(9, 0));
  // A sprite smaller than 64 x 64 leaves the table empty.
  Kira()->picture.Resize(32, 32);
  Kira()->FillBrightness();
  EXPECT_EQ(Kira()->brightness[20][20], 0);
}

// ---------------------------------------------------------------- steamed window

TEST_F(NatureEffects, SteamPatternsComeFromTheGeneratorInOrder) {
  Seed(1234);
  CEffectBathWindow made(manager_.get());
  EXPECT_EQ(SystemRandom().State(), StateAfter(1234, 4 * 1024 + 2 * 16384));
  CSystemRandom r;
  r.Seed(1234);
  std::vector<int> first(1024);
  for (int& v : first) v = r.Next();
  // Row 0 column 0 lies 22 pixels out: always 1. The centre is 9..16.
  EXPECT_EQ(made.DropByte(0, 0, 0), 1);
  EXPECT_EQ(made.DropByte(0, 16, 16), first[16 * 32 + 16] % 8 + 9);
  EXPECT_EQ(made.DropByte(0, 16, 17), std::max(1, first[16 * 32 + 17] % 8 + 8));
  for (int32_t p = 0; p < 2; ++p) {
    EXPECT_EQ(made.WipeByte(p, 0, 0), 0);
    EXPECT_GE(made.WipeByte(p, 64, 64), 20);
    EXPECT_LE(made.WipeByte(p, 64, 64), 51);
  }
  EXPECT_EQ(made.lastMouseX, -1);
  EXPECT_EQ(made.lastMouseY, -1);
}

TEST_F(NatureEffects, SteamStartLimits) {
  struct SCase {
    std::vector<int32_t> params;
    std::vector<int32_t> want;  // p0..p8
  };
  const SCase cases[] = {
      {{}, {20, 20, 1, 5, 0, 0, kW, kH, 0}},
      {{3, 4, 9, -5, -1, -1, 0, 0, 1}, {3, 8, 1, 0, 0, 0, 1, 1, 1}},
      {{3, 64, 9, 40, 500, 500, 500, 500}, {3, 64, 1, 32, kW - 1, kH - 1, kW, kH, 0}},
      {{3, 65}, {3, 128, 1, 5, 0, 0, kW, kH, 0}},
  };
  for (const SCase& c : cases) {
    ASSERT_EQ(Start(kL, 97, c.params), 1);
    EXPECT_EQ(std::vector<int32_t>(Record(kL).area, Record(kL).area + 9), c.want);
    EXPECT_EQ(Record(kL).total, 9999);
  }
}

TEST_F(NatureEffects, SteamDropsFogTheMaskWithTheirPatterns) {
  Solid(kL, Rgb(200, 200, 200), 0);
  ASSERT_EQ(Start(kL, 97, {20, 20, 1, 1}), 1);
  manager_->mouseX = Bath()->lastMouseX;
  manager_->mouseY = Bath()->lastMouseY;
  Record(kL).frame = 40;
  Seed(321);
  manager_->GetEffect(97)->Calcu(Record(kL), kL);
  EXPECT_EQ(Record(kL).frame, 0);
  CSystemRandom r;
  r.Seed(321);
  const int32_t gx = r.Next() % (kW / 8), gy = r.Next() % kH, t = r.Next() % 4;
  EXPECT_EQ(SystemRandom().State(), r.State());
  const uint8_t* mask = manager_->GetLayerPicture(kL)->mask;
  for (int32_t y = 0; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) {
      const int32_t i = y - (gy - 16), j = x - 8 * (gx - 2);
      const int want = (i >= 0 && i < 32 && j >= 0 && j < 32) ? Bath()->DropByte(t, i, j) : 0;
      ASSERT_EQ(mask[y * kW + x], want) << x << "," << y;
    }
  }

  // A picture 100 pixels wide has twelve whole groups of 8: the last 4 columns never fog.
  constexpr int32_t kNarrow = 100;
  Paint(kL, 0, 0, kNarrow, kH, [](int32_t, int32_t) { return Rgb(200, 200, 200); }, [](int32_t, int32_t) { return 0; });
  ASSERT_EQ(Start(kL, 97, {20, 20, 1, 32}), 1);
  Seed(77);
  for (int f = 0; f < 40; ++f) manager_->GetEffect(97)->Calcu(Record(kL), kL);
  const uint8_t* narrow = manager_->GetLayerPicture(kL)->mask;
  int fogged = 0;
  for (int32_t y = 0; y < kH; ++y) {
    for (int32_t x = 96; x < kNarrow; ++x) ASSERT_EQ(narrow[y * kNarrow + x], 0) << x << "," << y;
    fogged += narrow[y * kNarrow + 95] != 0;
  }
  EXPECT_GT(fogged, 0);
}

TEST_F(NatureEffects, SteamIsWipedOnlyWhereTheMouseMoves) {
  CPicture* p = Solid(kL, Rgb(200, 200, 200), 255);
  Start(kL, 97, {20, 20, 1, 0});
  auto calcu = [&](int32_t mx, int32_t my) {
    manager_->mouseX = mx;
    manager_->mouseY = my;
    manager_->GetEffect(97)->Calcu(Record(kL), kL);
  };
  calcu(-1, -1);  // where the effect last saw it: nothing
  calcu(-1, -1);
  for (int32_t i = 0; i < kW * kH; ++i) ASSERT_EQ(p->mask[i], 255);

  Seed(11);
  calcu(40, 30);
  CSystemRandom r;
  r.Seed(11);
  r.Next();  // the drop pattern
  const int32_t pattern = r.Next() % 2;
  // The brush covers (30..49, 20..39) and samples the pattern every 128 / 20.
  EXPECT_EQ(p->mask[30 * kW + 40], 255 - Bath()->WipeByte(pattern, 64, 64));
  EXPECT_EQ(p->mask[25 * kW + 33], 255 - Bath()->WipeByte(pattern, 5 * 128 / 20, 3 * 128 / 20));
  EXPECT_EQ(p->mask[30 * kW + 29], 255);
  EXPECT_EQ(p->mask[30 * kW + 50], 255);
  EXPECT_EQ(p->mask[19 * kW + 40], 255);
  const uint8_t once = p->mask[30 * kW + 40];
  calcu(40, 30);  // still: no wipe
  EXPECT_EQ(p->mask[30 * kW + 40], once);
  calcu(41, 30);  // one pixel: a whole brush again
  EXPECT_LT(p->mask[30 * kW + 40], once);
  const std::vector<uint8_t> kept(p->mask, p->mask + kW * kH);
  for (auto [mx, my] : {std::pair{-5, 30}, std::pair{kW, 30}, std::pair{40, kH}, std::pair{40, -1}}) {
    calcu(mx, my);
    EXPECT_EQ(std::vector<uint8_t>(p->mask, p->mask + kW * kH), kept) << mx << "," << my;
  }

  // A brush of 4 becomes 8 pixels wide, sampling every 16th byte.
  Solid(kL, Rgb(200, 200, 200), 255);
  Start(kL, 97, {20, 4, 1, 0});
  Seed(11);
  calcu(60, 50);
  EXPECT_EQ(p->mask[50 * kW + 60], 255 - Bath()->WipeByte(pattern, 64, 64));
  EXPECT_EQ(p->mask[47 * kW + 57], 255 - Bath()->WipeByte(pattern, 16, 16));
  EXPECT_EQ(p->mask[50 * kW + 55], 255);
  EXPECT_EQ(p->mask[50 * kW + 64], 255);
}

TEST_F(NatureEffects, SteamWithoutMaskIsOnlyPutAndNamesEmptyOnRequest) {
  // No mask plane: no fog, no wipe, no draw; Print still puts the region.
  Paint(kL, 0, 0, kW, kH, [](int32_t x, int32_t) { return x == 0 ? 0u : Rgb(9, 8, 7); });
  Start(kL, 97, {20, 20, 1, 32, 10, 10, 20, 20, 1});
  Seed(4);
  manager_->mouseX = 50;
  manager_->mouseY = 50;
  manager_->GetEffect(97)->Calcu(Record(kL), kL);
  EXPECT_EQ(SystemRandom().State(), StateAfter(4, 0));
  EXPECT_EQ(Bath()->lastMouseX, -1);
  DrawOver(kL, Rgb(1, 1, 1));
  EXPECT_EQ(At(10, 10), Rgb(9, 8, 7));
  EXPECT_EQ(At(29, 29), Rgb(9, 8, 7));
  EXPECT_EQ(At(30, 30), Rgb(1, 1, 1));
  EXPECT_EQ(At(9, 10), Rgb(1, 1, 1));

  CPicture* p = Solid(kL, Rgb(3, 3, 3), 100);
  std::strcpy(p->name, "bg\\steam");
  Start(kL, 97, {20, 20, 1, 0, 0, 0, kW, kH, 0});
  manager_->GetEffect(97)->Calcu(Record(kL), kL);
  EXPECT_STREQ(p->name, "bg\\steam");
  Start(kL, 97, {20, 20, 1, 0, 0, 0, kW, kH, 1});
  manager_->GetEffect(97)->Calcu(Record(kL), kL);
  EXPECT_EQ(p->name[0], 0);
}

// ---------------------------------------------------------------- dappled light

TEST_F(NatureEffects, LightIsWeightedByBothMasks) {
  const uint32_t bg = Rgb(50, 60, 70);
  struct SCase {
    int a, b;
    std::vector<int32_t> params;
    int32_t red, green, blue;  // added to what the put of the pattern left
  };
  const SCase cases[] = {
      {255, 255, {20, 7}, 128, 128, 128},
      {128, 128, {20, 7}, 32, 32, 32},
      {255, 100, {20, 7}, 50, 50, 50},
      {100, 255, {20, 7}, 50, 50, 50},
      {0, 255, {20, 7}, 0, 0, 0},
      {255, 0, {20, 7}, 0, 0, 0},
      {255, 255, {20, 7, -100}, -99, -99, -99},  // the curve rounds -99.5 toward zero
      {255, 255, {20, 7, 250}, 250, 250, 250},
      {255, 255, {20, 7, 10, -20, 30}, 10, -19, 30},
  };
  for (const SCase& c : cases) {
    // The light pattern's own pixels match the background.
    Solid(kL, bg, c.a);
    Solid(7, Rgb(1, 1, 1), c.b);
    ASSERT_EQ(Start(kL, 78, {20, 7, 0}), 1);
    DrawOver(kL, bg);
    const uint32_t put = At(5, 5);
    ASSERT_EQ(Start(kL, 78, c.params), 1);
    DrawOver(kL, bg);
    const auto channel = [](uint32_t v, int shift, int32_t add) {
      return static_cast<uint32_t>(std::clamp<int32_t>(static_cast<int32_t>((v >> shift) & 0xFF) + add, 0, 255));
    };
    EXPECT_EQ(At(5, 5), Rgb(channel(put, 16, c.red), channel(put, 8, c.green), channel(put, 0, c.blue)))
        << c.a << " " << c.b;
  }
}

TEST_F(NatureEffects, LightRisesAlongItsCurveOverTheOverlap) {
  const uint32_t bg = Rgb(50, 60, 70);
  Paint(kL, 2, 3, 10, 8, [bg](int32_t, int32_t) { return bg; }, [](int32_t, int32_t) { return 255; });
  Paint(7, 6, 5, 10, 8, [](int32_t, int32_t) { return Rgb(1, 1, 1); }, [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(kL, 78, {20, 7, 128, 128, 128, 0, 0, 0}), 1);
  EXPECT_EQ(Record(kL).total, 20);
  const std::pair<int32_t, int32_t> frames[] = {{0, 0}, {10, 64}, {20, 128}, {40, 128}};
  for (auto [frame, add] : frames) {
    Record(kL).frame = frame;
    DrawOver(kL, bg);
    const auto changed = Changed(bg);
    if (add == 0) {
      EXPECT_TRUE(changed.empty());
      continue;
    }
    // Only the overlap (6..11, 5..10) is lit.
    EXPECT_EQ(changed.size(), 6u * 6u) << frame;
    EXPECT_EQ(changed.front(), std::make_pair(6, 5));
    EXPECT_EQ(changed.back(), std::make_pair(11, 10));
    EXPECT_EQ(At(8, 8), Rgb(50 + add, 60 + add, 70 + add)) << frame;
  }
  // The pattern placed by layer 7's position: it now covers B exactly.
  Start(kL, 78, {20, 7, 128, 128, 128, 128, 128, 128, 7});
  DrawOver(kL, bg);
  EXPECT_EQ(At(15, 12), Rgb(178, 188, 198));
  EXPECT_EQ(At(5, 5), bg);
  // A receiver without a mask: no light, the own picture still put.
  Paint(kL, 2, 3, 10, 8, [](int32_t, int32_t) { return Rgb(9, 9, 9); }, [](int32_t, int32_t) { return 255; });
  Paint(7, 6, 5, 10, 8, [](int32_t, int32_t) { return Rgb(1, 1, 1); });
  Start(kL, 78, {20, 7});
  DrawOver(kL, bg);
  EXPECT_EQ(At(8, 8), Rgb(9, 9, 9));
  EXPECT_EQ(At(2, 3), Rgb(9, 9, 9));
}

// ---------------------------------------------------------------- fish

int32_t FishWord(const CLayerRecord& r, int32_t i, int32_t k) { return r.area[16 + 4 * i + k]; }

TEST_F(NatureEffects, FishStartPlacesEveryFishWithFourDraws) {
  Sheet(2, 1, 4, 4);
  Seed(500);
  ASSERT_EQ(Start(kL, 111, {7, 100, 4, 4, 10, 20, 50, 30, 1, 1, 1, 3, 1}), 1);
  EXPECT_EQ(Record(kL).area[1], 40);
  EXPECT_EQ(Record(kL).area[0], 999999);
  EXPECT_EQ(Record(kL).area[12], 3);  // raised to the smallest speed
  EXPECT_EQ(Record(kL).total, 999999);
  EXPECT_EQ(SystemRandom().State(), StateAfter(500, 4 * 40));
  std::set<int32_t> signs;
  for (int32_t i = 0; i < 40; ++i) {
    EXPECT_GE(FishWord(Record(kL), i, 0), 10);
    EXPECT_LT(FishWord(Record(kL), i, 0), 10 + 46);
    EXPECT_GE(FishWord(Record(kL), i, 1), 20);
    EXPECT_LT(FishWord(Record(kL), i, 1), 20 + 26);
    EXPECT_EQ(std::abs(FishWord(Record(kL), i, 2)), 3);
    signs.insert(FishWord(Record(kL), i, 2));
  }
  EXPECT_EQ(signs.size(), 2u);
  Start(kL, 111, {});
  EXPECT_EQ(Record(kL).area[1], 1);
  EXPECT_EQ(Record(kL).area[6], kW);
  EXPECT_EQ(Record(kL).area[7], kH);
}

TEST_F(NatureEffects, FishTurnAtTheSidesAndFaceTheirWay) {
  Sheet(2, 1, 4, 4);
  Start(kL, 111, {0, 1, 4, 4, 10, 20, 50, 30, 1, 1, 1, 3, 3, 0});
  int32_t* fish = Record(kL).area + 16;
  fish[0] = 54;
  fish[1] = 25;
  fish[2] = 3;
  Seed(8);
  manager_->GetEffect(111)->Calcu(Record(kL), kL);
  EXPECT_EQ(fish[0], 56);  // 10 + 50 - 4
  EXPECT_EQ(fish[2], -3);
  EXPECT_EQ(SystemRandom().State(), StateAfter(8, 0));  // no turning chance: no draws
  DrawOver(kL, 0);
  EXPECT_EQ(At(56, 25), CellColour(0, 0));
  fish[0] = 11;
  manager_->GetEffect(111)->Calcu(Record(kL), kL);
  EXPECT_EQ(fish[0], 10);
  EXPECT_EQ(fish[2], 3);
  DrawOver(kL, 0);
  EXPECT_EQ(At(10, 25), CellColour(1, 0));
  EXPECT_EQ(At(13, 28), CellColour(1, 0));
  EXPECT_EQ(At(14, 25), 0u);
}

TEST_F(NatureEffects, FishTurningEveryFrameJiggleInsideTheArea) {
  Sheet(2, 1, 4, 4);
  Start(kL, 111, {0, 6, 4, 4, 10, 20, 50, 10, 1, 2, 3, 1, 2, 10000});
  for (int frame = 0; frame < 30; ++frame) {
    std::vector<int32_t> before(Record(kL).area + 16, Record(kL).area + 16 + 24);
    Seed(frame);
    manager_->GetEffect(111)->Calcu(Record(kL), kL);
    EXPECT_EQ(SystemRandom().State(), StateAfter(frame, 4 * 6));
    for (int32_t i = 0; i < 6; ++i) {
      const int32_t y = FishWord(Record(kL), i, 1);
      EXPECT_LE(std::abs(y - before[4 * i + 1]), 2);
      EXPECT_GE(y, 20);
      EXPECT_LE(y, 26);
      EXPECT_EQ(FishWord(Record(kL), i, 3), 1);  // reset by the turn, then one step
      const int32_t v = std::abs(FishWord(Record(kL), i, 2));
      EXPECT_TRUE(v == 1 || v == 2);
    }
  }
  Record(kL).frame = 10001;
  manager_->Calcu();
  EXPECT_EQ(Record(kL).frame, 0);
}

TEST_F(NatureEffects, FishKindsAndAnimationRowsPickTheirCells) {
  Sheet(6, 2, 2, 2);
  // Three kinds, two rows of three frames each, no motion.
  Start(kL, 111, {0, 5, 2, 2, 0, 0, kW, kH, 3, 2, 3, 0, 0, 0});
  int32_t* fish = Record(kL).area + 16;
  const int32_t counters[5] = {0, 2, 3, 5, 7};
  for (int32_t i = 0; i < 5; ++i) {
    fish[4 * i] = 10 * i;
    fish[4 * i + 1] = 40;
    fish[4 * i + 2] = i % 2 ? 1 : 0;
    fish[4 * i + 3] = counters[i];
  }
  DrawOver(kL, 0);
  // Fish i: kind i % 3, facing right for a velocity of 1, row (counter % 6) / 3.
  const int32_t want[5][2] = {{0, 0}, {3, 0}, {4, 1}, {1, 1}, {2, 0}};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(At(10 * i, 40), CellColour(want[i][0], want[i][1])) << i;
  // Without a layer picture nothing is drawn.
  Record(kL).picture = -1;
  DrawOver(kL, 0);
  EXPECT_TRUE(Changed(0).empty());
}

// ---------------------------------------------------------------- all of them

TEST_F(NatureEffects, EveryEffectDrawsTheSameFrameFromItsSavedRecord) { CheckRecords(Cases(), 5); }

TEST_F(NatureEffects, WildParametersRunCleanlyFromStartToEnd) { CheckSweep(Cases()); }

}  // namespace
}  // namespace tsumugi
