// The light and small-sprite effects of the collection: light shafts 15, sun
// glare 51, flies 108, screen fill 95, the empty effect 1, surf 83, sand noise
// 29 and edge-hugging sprites 27, on small test screens with a seeded generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "base/SystemRandom.h"
#include "effects/collection/CEffectBeach.h"
#include "effects/collection/CEffectHae.h"
#include "effects/collection/CEffectKe.h"
#include "effects/collection/CEffectSan.h"
#include "effects/collection/CEffectSuna.h"
#include "effects/collection/CEffectTaiyo.h"
#include "unit/effects/library_screen_support.h"

namespace tsumugi {
namespace {

using testing::CScreenEffectFixture;
using testing::Rgb;
using testing::SScreenCase;

uint32_t AddGrey(uint32_t base, int32_t add) {
  const auto ch = [&](int shift) { return std::min<uint32_t>(255, ((base >> shift) & 0xFF) + add) << shift; };
  return ch(16) | ch(8) | ch(0);
}

// A 200 x 160 screen: room for rings, beaches and sprite sheets.
class LightSpriteEffects : public CScreenEffectFixture {
 protected:
  LightSpriteEffects() : CScreenEffectFixture(200, 160) {}
  template <typename T>
  T* Effect(int32_t number) {
    return static_cast<T*>(manager_->GetEffect(number));
  }
};

// The 600-row screen the shafts' levels are worked out for.
class LightSpriteShafts : public CScreenEffectFixture {
 protected:
  LightSpriteShafts() : CScreenEffectFixture(400, 600) {}
  CEffectSan* San() { return static_cast<CEffectSan*>(manager_->GetEffect(15)); }
};

// Odd sizes for the sweep and the record round trips.
class LightSpriteRecords : public CScreenEffectFixture {
 protected:
  LightSpriteRecords() : CScreenEffectFixture(33, 25) {}
};

// ---- Light shafts -----------------------------------------------------------

TEST_F(LightSpriteShafts, ShaftsBrightenOverTheTotalAndTouchOnlyTheUpperHalf) {
  ASSERT_EQ(Start(5, 15, {10}), 1);
  EXPECT_EQ(Record(5).total, 10);
  // Shaft 0 starts 36 grey levels below zero at frame 0 (220 above at the total).
  EXPECT_EQ(San()->shafts[0].brightness, -36 * 256);
  EXPECT_EQ(San()->shafts[0].brightness + 65536, 220 * 256);
  EXPECT_EQ(San()->shafts[2].x, 0);
  EXPECT_EQ(San()->shafts[4].slope, 608);
  const uint32_t back = Rgb(16, 16, 16);

  // Shaft 2 starts at column 0 of the top row at level -31159 (frame 0):
  // dark at its edge, lit towards its middle, 192 levels up at pixel 24.
  Record(5).frame = 0;
  DrawOver(5, back);
  EXPECT_EQ(At(0, 0), back);
  EXPECT_EQ(At(24, 0), AddGrey(back, (-31159 + 24 * 2048) >> 8));
  EXPECT_EQ(At(47, 0), back);
  // At the total the whole band is lit and its middle saturates.
  Record(5).frame = 10;
  DrawOver(5, back);
  EXPECT_EQ(At(0, 0), AddGrey(back, (65536 - 31159) >> 8));
  EXPECT_EQ(At(24, 0), Rgb(255, 255, 255));
  EXPECT_EQ(At(47, 0), AddGrey(back, (65536 - 31159 + 2048) >> 8));
  // One row down the band has moved by the slope (352/256 px) and dimmed one level.
  EXPECT_EQ(At(1, 1), AddGrey(back, (65536 - 31159 - 256) >> 8));
  int lit = 0;
  for (int32_t y = 0; y < 600; ++y)
    for (int32_t x = 0; x < 400; ++x)
      if (y >= 300) {
        ASSERT_EQ(At(x, y), back) << x << "," << y;
      } else {
        lit += At(x, y) != back;
      }
  EXPECT_GT(lit, 1000);
  EXPECT_EQ(manager_->GetEffect(15)->End(Record(5), 5), 1);
}

TEST_F(LightSpriteShafts, RightSideFanAndFlicker) {
  ASSERT_EQ(Start(5, 15, {10, 1}), 1);
  EXPECT_EQ(San()->shafts[2].x, 400 * 256);
  EXPECT_EQ(San()->shafts[1].slope, -224);
  Record(5).frame = 10;
  DrawOver(5, 0);
  // Shaft 4 starts at W - 192 on the top row; the left of the top row stays dark.
  EXPECT_EQ(At(400 - 192 + 24, 0), AddGrey(0, (65536 - 53102 + 24 * 2048) >> 8));
  EXPECT_EQ(At(24, 0), 0u);

  // A shaft whose timer runs out goes dark for one or two frames, then stays
  // lit for 60 to 219; shafts 5 and 6 are built but never stepped or drawn.
  const int32_t t5 = San()->shafts[5].timer, t6 = San()->shafts[6].timer;
  San()->shafts[0].timer = 1;
  DrawOver(5, 0);
  EXPECT_EQ(San()->shafts[0].on, 0);
  const int32_t off = San()->shafts[0].timer;
  EXPECT_TRUE(off == 1 || off == 2) << off;
  for (int32_t i = 0; i < off; ++i) DrawOver(5, 0);
  EXPECT_EQ(San()->shafts[0].on, 1);
  EXPECT_GE(San()->shafts[0].timer, 60);
  EXPECT_LE(San()->shafts[0].timer, 219);
  EXPECT_EQ(San()->shafts[5].timer, t5);
  EXPECT_EQ(San()->shafts[6].timer, t6);
}

// ---- Sun glare --------------------------------------------------------------

TEST_F(LightSpriteEffects, GlareElementsComeFromTheGeneratorInOrder) {
  Seed(1);
  ASSERT_EQ(Start(5, 51, {20, 10, 120, 100, -100, -100, 0, 0, 0, 0, 0}), 1);
  auto* glare = Effect<CEffectTaiyo>(51);
  CSystemRandom r;
  r.Seed(1);
  // No rings: six draws per element (place, radius, red, green, blue, blink).
  for (int32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(glare->position[i], r.Next() % 15 + 15 * (i + 1));
    EXPECT_EQ(glare->radius[i], i == 9 ? r.Next() % 12 + 12 : r.Next() % 64 + 16);
    EXPECT_EQ(glare->red[i], r.Next() % 64 + 24);
    EXPECT_EQ(glare->green[i], r.Next() % 64 + 24);
    EXPECT_EQ(glare->blue[i], r.Next() % 64 + 24);
    EXPECT_EQ(glare->ring[i], 0);
    EXPECT_EQ(glare->blink[i], r.Next() % 30 + 20);
  }
  EXPECT_EQ(SystemRandom().State(), r.State());

  // With rings allowed, element n - 3 is a ring whatever its chance draw says.
  Seed(5);
  ASSERT_EQ(Start(5, 51, {20, 4, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 1);
  EXPECT_EQ(glare->ring[1] + glare->ring[0], 1);
  EXPECT_EQ(glare->ring[2] + glare->ring[3], 0);
  for (int32_t i = 0; i < 4; ++i) {
    if (!glare->ring[i]) continue;
    EXPECT_GE(glare->radius[i], 72);
    EXPECT_GE(glare->innerRadius[i], 3);
    EXPECT_LE(glare->red[i], 33);
  }

  for (const auto& [asked, kept] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {-5, 1}, {25, 20}, {7, 7}}) {
    ASSERT_EQ(Start(5, 51, {20, asked}), 1);
    EXPECT_EQ(Record(5).area[1], kept) << asked;
  }
}

TEST_F(LightSpriteEffects, GlareRingAndDiscSpans) {
  // The sun and the axis point both rest at (100, 80): every element is centred there.
  ASSERT_EQ(Start(5, 51, {20, 2, 100, 80, 100, 80, 100, 80, 100, 80, 0}), 1);
  auto* glare = Effect<CEffectTaiyo>(51);
  glare->blink[0] = glare->blink[1] = 1000;
  glare->ring[0] = 1;
  glare->radius[0] = 72;
  glare->innerRadius[0] = 3;
  glare->red[0] = 10, glare->green[0] = 20, glare->blue[0] = 30;
  glare->ring[1] = 0;
  glare->radius[1] = 5;
  glare->red[1] = glare->green[1] = glare->blue[1] = 100;
  const uint32_t back = Rgb(200, 1, 2);
  Record(5).area[1] = 1;  // the ring alone first
  DrawOver(5, back);
  const uint32_t ringColour = Rgb(210, 21, 32);
  // Middle row: 69 pixels each side of a 6-pixel gap.
  int left = 0, right = 0;
  for (int32_t x = 0; x < 200; ++x) {
    const uint32_t c = At(x, 80);
    if (x < 97) left += c == ringColour;
    if (x > 102) right += c == ringColour;
  }
  EXPECT_EQ(left, 69);
  EXPECT_EQ(right, 69);
  EXPECT_EQ(At(27, 80), back);
  EXPECT_EQ(At(28, 80), ringColour);
  EXPECT_EQ(At(96, 80), ringColour);
  EXPECT_EQ(At(171, 80), ringColour);
  EXPECT_EQ(At(172, 80), back);
  for (int32_t x = 97; x <= 102; ++x) EXPECT_EQ(At(x, 80), back) << x;
  // One row up the hole's half width is trunc(sqrt(8) + 0.5) = 3 as well.
  EXPECT_EQ(At(96, 79), ringColour);
  EXPECT_EQ(At(97, 79), back);
  EXPECT_EQ(At(102, 79), back);
  EXPECT_EQ(At(103, 79), ringColour);
  // Ring rows reach radius 72 above and below and no further.
  EXPECT_EQ(At(100, 8), ringColour);
  EXPECT_EQ(At(99, 8), back);
  EXPECT_EQ(At(100, 7), back);
  EXPECT_EQ(At(100, 152), ringColour);
  EXPECT_EQ(At(100, 153), back);

  Record(5).area[1] = 2;
  DrawOver(5, back);
  // The disc: rows 75..85, half width trunc(sqrt(25 - dy^2) + 0.5); saturating red.
  EXPECT_EQ(At(100, 80), Rgb(255, 101, 102));
  EXPECT_EQ(At(97, 80), Rgb(255, 101, 102));
  EXPECT_EQ(At(100, 75), Rgb(255, 121, 132));  // dy = -5: h = 0, ring row continues over it
  EXPECT_EQ(At(104, 77), Rgb(255, 121, 132));  // dy = -3: h = 4
  EXPECT_EQ(At(105, 77), ringColour);

  // A blinking element is gone for exactly one frame and then returns for 29 to 88 frames.
  glare->blink[1] = 1;
  DrawOver(5, back);
  EXPECT_EQ(At(100, 80), back);  // the ring's hole, no disc
  EXPECT_GE(glare->blink[1], 30);
  EXPECT_LE(glare->blink[1], 89);
  DrawOver(5, back);
  EXPECT_EQ(At(100, 80), Rgb(255, 101, 102));

  // The points glide to their ends and rest there; Calcu holds the frame at the total.
  Record(5).frame = 50;
  manager_->GetEffect(51)->Calcu(Record(5), 5);
  EXPECT_EQ(Record(5).frame, 20);
  EXPECT_EQ(manager_->GetEffect(51)->End(Record(5), 5), 1);
}

// ---- Flies and edge-hugging sprites -------------------------------------------

TEST_F(LightSpriteEffects, FliesCountEdgeModeAndRespawn) {
  ASSERT_EQ(Start(5, 108, {0, 8, 6, 20}), 1);
  EXPECT_EQ(Record(5).area[3], 16);
  EXPECT_EQ(Record(5).total, 999999);
  EXPECT_EQ(Record(5).area[0], 999999);
  ASSERT_EQ(Start(6, 108, {0, 8, 6, 0}), 1);
  EXPECT_EQ(Record(6).area[3], 0);
  // The two spare words of every fly are 0, whatever an earlier effect left on the layer.
  for (int32_t w = 0; w < 16 * SSheetSprite::kWords; ++w) Record(5).area[SSheetSprite::kFirstWord + w] = -7;
  ASSERT_EQ(Start(5, 108, {0, 8, 6, 16}), 1);
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(SSheetSprite::At(Record(5), i)[SSheetSprite::kEdge], 0) << i;
    EXPECT_EQ(SSheetSprite::At(Record(5), i)[SSheetSprite::kUnused], 0) << i;
  }

  // Edge mode 2: every centre stays at W - p1 / 2 while y wanders.
  ASSERT_EQ(Start(5, 108, {0, 8, 6, 16, 2}), 1);
  std::set<int32_t> ys;
  for (int f = 0; f < 20; ++f) {
    manager_->GetEffect(108)->Calcu(Record(5), 5);
    for (int32_t i = 0; i < 16; ++i) {
      const int32_t* s = SSheetSprite::At(Record(5), i);
      ASSERT_EQ(s[SSheetSprite::kX], 196);
      ASSERT_GE(s[SSheetSprite::kY], 0);
      ASSERT_LT(s[SSheetSprite::kY], 160);
      ASSERT_EQ(s[SSheetSprite::kRow], 0);  // p6 = 1: the row stays 0
      ys.insert(s[SSheetSprite::kY]);
    }
  }
  EXPECT_GT(ys.size(), 10u);

  // p9 = 0: a sprite whose visible time ends is back, somewhere, on the next frame.
  ASSERT_EQ(Start(5, 108, {0, 8, 6, 1, 0, 1, 1, 1, 3, 0, 0}), 1);
  int32_t* s = SSheetSprite::At(Record(5), 0);
  ASSERT_GT(s[SSheetSprite::kVisible], 0);  // with p9 = 0 every sprite starts visible
  int guard = 0;
  while (s[SSheetSprite::kVisible] > 0 && guard++ < 10) manager_->GetEffect(108)->Calcu(Record(5), 5);
  EXPECT_EQ(s[SSheetSprite::kVisible], 0);
  EXPECT_EQ(s[SSheetSprite::kHidden], 1);
  manager_->GetEffect(108)->Calcu(Record(5), 5);
  EXPECT_GE(s[SSheetSprite::kVisible], 1);
  EXPECT_LE(s[SSheetSprite::kVisible], 4);

  // Three rows of two frames each: 0, 1, 1, 2, 2, 0 after successive frames.
  ASSERT_EQ(Start(5, 108, {0, 8, 6, 1, 0, 1, 3, 2, 100}), 1);
  std::vector<int32_t> rows;
  for (int f = 0; f < 6; ++f) {
    manager_->GetEffect(108)->Calcu(Record(5), 5);
    rows.push_back(SSheetSprite::At(Record(5), 0)[SSheetSprite::kRow]);
  }
  EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 1, 2, 2, 0}));
  EXPECT_EQ(manager_->GetEffect(108)->End(Record(5), 5), 0);
}

TEST_F(LightSpriteEffects, SpritePrintCutsCellsFromTheLayerSheet) {
  // A 3-column, 2-row sheet of 10 x 8 cells, cell (c, r) coloured (c, r, 50).
  Paint(5, 0, 0, 30, 16, [](int32_t x, int32_t y) { return Rgb(x / 10, y / 8, 50); },
        [](int32_t, int32_t) { return 255; });
  for (int32_t number : {108, 27}) {
    SCOPED_TRACE(number);
    for (int32_t columns : {3, 0}) {
      ASSERT_EQ(Start(5, number, {0, 10, 8, 3, 0, columns}), 1);
      const int32_t places[3][3] = {{20, 20, 0}, {100, 50, 1}, {150, 120, 1}};
      for (int32_t i = 0; i < 3; ++i) {
        int32_t* s = SSheetSprite::At(Record(5), i);
        s[SSheetSprite::kX] = places[i][0];
        s[SSheetSprite::kY] = places[i][1];
        s[SSheetSprite::kRow] = places[i][2];
        s[SSheetSprite::kVisible] = i == 2 ? 0 : 5;
      }
      DrawOver(5, 0);
      // A sheet without columns is drawn as one column.
      const uint32_t column1 = columns == 3 ? 1 : 0;
      EXPECT_EQ(At(15, 16), Rgb(0, 0, 50));
      EXPECT_EQ(At(24, 23), Rgb(0, 0, 50));
      EXPECT_EQ(At(25, 16), 0u);
      EXPECT_EQ(At(14, 16), 0u);
      EXPECT_EQ(At(95, 46), Rgb(column1, 1, 50));
      EXPECT_EQ(At(150, 120), 0u);  // hidden
    }
  }
  // Without a picture the flies draw nothing but still move.
  manager_->GetLayerPicture(6)->Release();
  ASSERT_EQ(Start(6, 108, {0, 8, 8, 4}), 1);
  const std::vector<int32_t> before(Record(6).area, Record(6).area + 48);
  DrawOver(6, 0);
  EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(200 * 160, 0u));
  manager_->GetEffect(108)->Calcu(Record(6), 6);
  EXPECT_NE(std::vector<int32_t>(Record(6).area, Record(6).area + 48), before);
}

TEST_F(LightSpriteEffects, EdgePicking) {
  const std::vector<std::pair<int32_t, int32_t>> single = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {8, 4}, {16, 0}};
  for (const auto& [bits, edge] : single) {
    Seed(9);
    EXPECT_EQ(CEffectKe::PickEdge(bits), edge) << bits;
    EXPECT_EQ(SystemRandom().State(), 9u) << bits;  // no draw
  }
  Seed(9);
  CSystemRandom r;
  r.Seed(9);
  EXPECT_EQ(CEffectKe::PickEdge(5), r.Next() % 2 == 0 ? 1 : 3);
  std::set<int32_t> all;
  for (int i = 0; i < 200; ++i) all.insert(CEffectKe::PickEdge(-1));
  EXPECT_EQ(all, (std::set<int32_t>{1, 2, 3, 4}));
}

TEST_F(LightSpriteEffects, EdgeSpritesHoldToTheirEdges) {
  // p4 = 2: on the right edge from the start, y wandering.
  ASSERT_EQ(Start(5, 27, {0, 8, 6, 16, 2}), 1);
  std::set<int32_t> ys;
  for (int f = 0; f < 30; ++f) {
    for (int32_t i = 0; i < 16; ++i) {
      const int32_t* s = SSheetSprite::At(Record(5), i);
      ASSERT_EQ(s[SSheetSprite::kEdge], 2);
      ASSERT_EQ(s[SSheetSprite::kX], 196);
      ys.insert(s[SSheetSprite::kY]);
    }
    manager_->GetEffect(27)->Calcu(Record(5), 5);
  }
  EXPECT_GT(ys.size(), 10u);

  // p4 = 5 (top and bottom) with a switch every frame: both edges are used, nothing else.
  ASSERT_EQ(Start(5, 27, {0, 8, 6, 16, 5, 1, 1, 1, 30, 0, 10, 10000}), 1);
  std::set<int32_t> edges, rows;
  for (int f = 0; f < 20; ++f) {
    manager_->GetEffect(27)->Calcu(Record(5), 5);
    for (int32_t i = 0; i < 16; ++i) {
      const int32_t* s = SSheetSprite::At(Record(5), i);
      edges.insert(s[SSheetSprite::kEdge]);
      rows.insert(s[SSheetSprite::kY]);
    }
  }
  EXPECT_EQ(edges, (std::set<int32_t>{1, 3}));
  EXPECT_EQ(rows, (std::set<int32_t>{3, 157}));

  // p4 = 0: free sprites with edge 0, roaming the screen.
  ASSERT_EQ(Start(5, 27, {0, 8, 6, 16}), 1);
  std::set<int32_t> xs;
  for (int f = 0; f < 10; ++f) {
    manager_->GetEffect(27)->Calcu(Record(5), 5);
    for (int32_t i = 0; i < 16; ++i) {
      ASSERT_EQ(SSheetSprite::At(Record(5), i)[SSheetSprite::kEdge], 0);
      xs.insert(SSheetSprite::At(Record(5), i)[SSheetSprite::kX]);
    }
  }
  EXPECT_GT(xs.size(), 20u);
  EXPECT_EQ(Record(5).total, 999999);
  EXPECT_EQ(manager_->GetEffect(27)->End(Record(5), 5), 0);
  EXPECT_EQ(manager_->GetEffect(27)->IsPicturePrint(Record(5), 5), 0);
}

// ---- Screen fill and the empty effect -----------------------------------------

TEST_F(LightSpriteEffects, FillUsesTheLowByteOfEachColour) {
  ShowPicture(5, Rgb(1, 2, 3));
  for (const auto& [params, colour] : std::vector<std::pair<std::vector<int32_t>, uint32_t>>{
           {{200}, Rgb(200, 200, 200)}, {{300}, Rgb(44, 44, 44)}, {{10, 20}, Rgb(10, 20, 20)},
           {{-1, 256, 7}, Rgb(255, 0, 7)}, {{}, 0}}) {
    ASSERT_EQ(Start(5, 95, params), 1);
    EXPECT_EQ(Record(5).total, 9999);
    DrawOver(5, Rgb(9, 9, 9));
    EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(200 * 160, colour)) << params.size();
  }
  EXPECT_EQ(manager_->GetEffect(95)->IsMoving(Record(5), 5), 0);
  EXPECT_EQ(manager_->GetEffect(95)->End(Record(5), 5), 0);

  // The empty effect starts without touching the record and draws nothing.
  uint8_t before[CLayerRecord::kByteSize], after[CLayerRecord::kByteSize];
  WriteLayerRecord(Record(7), before);
  EXPECT_EQ(manager_->GetEffect(1)->Start(Record(7), 3, std::vector<int32_t>{1, 2, 3}.data(), 7), 1);
  WriteLayerRecord(Record(7), after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
  EXPECT_EQ(manager_->GetEffect(1)->IsPicturePrint(Record(7), 7), 0);
}

// ---- Surf ---------------------------------------------------------------------

TEST_F(LightSpriteEffects, SurfSheetsBlendOnceAndTwice) {
  const uint32_t back = Rgb(100, 100, 100);
  // Full reach (reach phases 0), no wobble: sheet 1 front at 150 - 100, sheet 2's at 150 - 40.
  ASSERT_EQ(Start(5, 83, {20, 20, 128, 192, 255, 0, 160, 30, 43, 100, 40, 0, 0, 150, 100}), 1);
  auto* beach = Effect<CEffectBeach>(83);
  beach->reachPhase[0] = beach->reachPhase[1] = 0;
  DrawOver(5, back);
  const uint32_t once = Rgb(104, 117, 130), twice = Rgb(109, 132, 154);  // 20 % and 36 %
  for (int32_t y : {0, 80, 159}) {
    EXPECT_EQ(At(49, y), back);
    EXPECT_EQ(At(50, y), once);
    EXPECT_EQ(At(109, y), once);
    EXPECT_EQ(At(110, y), twice);
    EXPECT_EQ(At(149, y), twice);
    EXPECT_EQ(At(150, y), back);  // the sea side is untouched
  }

  // Perspective: the top row's shoreline and reaches are scaled by p14 / 100.
  ASSERT_EQ(Start(5, 83, {20, 20, 128, 192, 255, 0, 160, 30, 43, 100, 40, 0, 0, 150, 50}), 1);
  DrawOver(5, back);
  EXPECT_EQ(At(74, 0), back);
  EXPECT_EQ(At(75, 0), once);
  EXPECT_EQ(At(105, 0), twice);
  EXPECT_EQ(At(124, 0), twice);
  EXPECT_EQ(At(125, 0), back);

  // A beach starting at row 100 is cut to the 60 rows left.
  ASSERT_EQ(Start(5, 83, {20, 20, 128, 192, 255, 100, 500, 30, 43, 100, 40, 0, 0, 150, 100}), 1);
  EXPECT_EQ(Record(5).area[6], 60);
  DrawOver(5, back);
  EXPECT_EQ(At(60, 99), back);
  EXPECT_EQ(At(60, 100), once);

  // The phases step by the table and the reach speeds; End asks for a full redraw.
  beach->wavePhase[0] = 100;
  beach->reachPhase[1] = 2040;
  manager_->GetEffect(83)->Calcu(Record(5), 5);
  EXPECT_EQ(beach->wavePhase[0], 38);
  EXPECT_EQ(beach->reachPhase[0], 30);
  EXPECT_EQ(beach->reachPhase[1], 35);
  EXPECT_EQ(manager_->GetEffect(83)->End(Record(5), 5), 1);
}

// ---- Sand noise ---------------------------------------------------------------

class LightSpriteSand : public CScreenEffectFixture {
 protected:
  LightSpriteSand() : CScreenEffectFixture(204, 160) {}
  CEffectSuna* Suna() { return static_cast<CEffectSuna*>(manager_->GetEffect(29)); }
  static bool Grey(uint32_t c) { return (c >> 16 & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 8 & 0xFF); }
};

TEST_F(LightSpriteSand, AreaIsRoundedAndEachStripShowsFourBlocks) {
  const uint32_t back = Rgb(0x12, 0x34, 0x56);
  ASSERT_EQ(Start(5, 29, {0, 0, 100, 100, 0, 0, 13, 3, 100, 11}), 1);
  DrawOver(5, back);
  for (int32_t y = 0; y < 160; ++y)
    for (int32_t x = 0; x < 204; ++x) {
      const bool inside = x >= 8 && x < 104 && y >= 2 && y < 12;
      ASSERT_EQ(Grey(At(x, y)), inside) << x << "," << y;
    }
  // Strip 0 is entry 0 (phase 1 changed only the odd entries); block k is byte k of twice the entry.
  const uint32_t e = static_cast<uint32_t>(Suna()->noise[0]) * 2u;
  for (int32_t k = 0; k < 4; ++k) {
    const uint32_t g = e >> (8 * k) & 0xFF;
    for (int32_t dy = 0; dy < 2; ++dy)
      for (int32_t dx = 0; dx < 2; ++dx) EXPECT_EQ(At(8 + 2 * k + dx, 2 + dy), Rgb(g, g, g));
  }
  // Entry 12 holds the first strip of the second row pair (12 strips per row pair).
  const uint32_t e12 = static_cast<uint32_t>(Suna()->noise[12]) * 2u;
  EXPECT_EQ(At(8, 4) & 0xFF, e12 & 0xFF);
  EXPECT_EQ(manager_->GetEffect(29)->End(Record(5), 5), 1);

  // An area narrower than 8 pixels after rounding draws nothing; the phase still turns.
  ASSERT_EQ(Start(5, 29, {0, 0, 100, 100, 0, 0, 197}), 1);
  EXPECT_EQ(Record(5).area[8], 7);
  EXPECT_EQ(Suna()->phase, 0);
  DrawOver(5, back);
  EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(204 * 160, back));
  EXPECT_EQ(Suna()->phase, 1);
}

TEST_F(LightSpriteSand, NoiseFadesInAlongTheCurve) {
  const uint32_t back = Rgb(200, 100, 50);
  ASSERT_EQ(Start(5, 29, {30, 1, 100, 0}), 1);
  DrawOver(5, back);  // frame 0: opacity 0
  EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(204 * 160, back));
  const int32_t l = GetCurveValue(15, 30, 0, 256, 0, 0);
  ASSERT_GT(l, 0);
  ASSERT_LT(l, 256);
  Record(5).frame = 15;
  DrawOver(5, back);
  const uint32_t g = (static_cast<uint32_t>(Suna()->noise[0]) * 2u) & 0xFF;
  const auto mix = [&](uint32_t s) { return std::min<uint32_t>(255, (g * l >> 8) + (s * (256 - l) >> 8)); };
  EXPECT_EQ(At(0, 0), Rgb(mix(200), mix(100), mix(50)));
  Record(5).frame = 30;
  DrawOver(5, back);
  EXPECT_TRUE(Grey(At(0, 0)));
  EXPECT_EQ(At(203, 159), back);  // the last 4 columns are outside every whole strip
  // The logic step holds the frame at the total.
  Record(5).frame = 99;
  manager_->GetEffect(29)->Calcu(Record(5), 5);
  EXPECT_EQ(Record(5).frame, 30);
}

class LightSpriteSandVga : public CScreenEffectFixture {
 protected:
  LightSpriteSandVga() : CScreenEffectFixture(640, 480) {}
};

TEST_F(LightSpriteSandVga, WholeScreenUsesAndChangesItsEntries) {
  auto* suna = static_cast<CEffectSuna*>(manager_->GetEffect(29));
  ASSERT_EQ(suna->noise.size(), 19200u);
  Seed(4);
  ASSERT_EQ(Start(5, 29, {}), 1);
  CSystemRandom r;
  r.Seed(4);
  for (int i = 0; i < 2 * 19200; ++i) r.Next();
  EXPECT_EQ(SystemRandom().State(), r.State());  // two draws per entry, high half first
  CSystemRandom q;
  q.Seed(4);
  const int32_t high = q.Next();
  EXPECT_EQ(suna->noise[0], high << 16 | q.Next());
  const std::vector<int32_t> before = suna->noise;
  DrawOver(5, 0);
  for (int i = 0; i < 2 * 9600; ++i) r.Next();
  EXPECT_EQ(SystemRandom().State(), r.State());
  int changedOdd = 0, changedEven = 0;
  for (size_t i = 0; i < before.size(); ++i) (i % 2 ? changedOdd : changedEven) += before[i] != suna->noise[i];
  EXPECT_EQ(changedEven, 0);
  EXPECT_GT(changedOdd, 9500);
  DrawOver(5, 0);  // the next frame changes the other half
  for (size_t i = 0; i < before.size(); i += 2) changedEven += before[i] != suna->noise[i];
  EXPECT_GT(changedEven, 9500);
}

// ---- Records and the sweep ----------------------------------------------------

TEST_F(LightSpriteRecords, RecordsSurviveASaveAndLoad) {
  CheckRecords({{15, {40}, SScreenCase::kReactivates},
                {51, {40, 12}, SScreenCase::kReactivates},
                {108, {0, 6, 6, 5, 0, 2, 2, 2, 8, 4, 2}, SScreenCase::kReactivates},
                {27, {0, 6, 6, 5, 5, 2, 2, 2, 8, 4, 2, 500}, SScreenCase::kSameFrame},
                {95, {1, 2, 3}, SScreenCase::kSameFrame},
                {1, {}, SScreenCase::kSameFrame}},
               5);
}

TEST_F(LightSpriteRecords, SurfAndSandContinueFromTheirRecords) {
  // Surf has no restore step: the record alone draws the same frame again.
  Scene();
  ASSERT_EQ(Start(5, 83, {40, 30, 128, 192, 255, 2, 20, 30, 43, 20, 12, 100, 100, 28, 70}), 1);
  for (int i = 0; i < 5; ++i) DrawFrame(), manager_->Advance(1);
  DrawOver(5, 0x445566);
  const std::vector<uint32_t> before = screen_.Visible();
  uint8_t bytes[CLayerRecord::kByteSize];
  WriteLayerRecord(Record(5), bytes);
  manager_->ResetAll();
  ReadLayerRecord(bytes, &Record(5));
  manager_->RestoreAll();
  DrawOver(5, 0x445566);
  EXPECT_EQ(screen_.Visible(), before);

  // Sand noise keeps its frame and limits, and makes a new noise field.
  Scene();
  ASSERT_EQ(Start(5, 29, {30, 1, 100, 0, 0, 0, -5, 3, 1000, 100}), 1);
  for (int i = 0; i < 6; ++i) DrawFrame(), manager_->Advance(1);
  WriteLayerRecord(Record(5), bytes);
  manager_->ResetAll();
  ReadLayerRecord(bytes, &Record(5));
  Record(5).area[6] = 500;  // a damaged place is held to the screen again
  manager_->RestoreAll();
  EXPECT_EQ(Record(5).frame, 6);
  EXPECT_EQ(Record(5).effect, 29);
  EXPECT_EQ(Record(5).total, 30);
  EXPECT_EQ(Record(5).area[6], 32);
  EXPECT_EQ(Record(5).area[8], 1);
}

TEST_F(LightSpriteRecords, SweepRunsCleanly) {
  CheckSweep({{15, {}}, {51, {}}, {108, {}}, {95, {}}, {1, {}}, {83, {}}, {29, {}}, {27, {}}});
}

}  // namespace
}  // namespace tsumugi
