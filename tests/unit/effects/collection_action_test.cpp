// The action effects of the effect collection: shards 81, sword cut 86, speed
// lines 85 and slash 76, on small test screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "effects/collection/CEffectHahen.h"
#include "effects/collection/CEffectSlash.h"
#include "effects/collection/CEffectSpeedLine.h"
#include "effects/collection/CEffectZantetsu.h"
#include "support/TempGameFolder.h"
#include "unit/effects/library_screen_support.h"

namespace tsumugi::testing {
namespace {

// Picture pixel of the patterned pictures below: every pixel tells its place.
uint32_t Pattern(int32_t x, int32_t y) { return Rgb(40 + x, 60 + y, 200); }

class CollectionActionTest : public CScreenEffectFixture {
 protected:
  CollectionActionTest() : CScreenEffectFixture(32, 24) {}

  CEffectHahen& Shards() { return *static_cast<CEffectHahen*>(manager_->GetEffect(CEffectHahen::kNumber)); }
  CEffectZantetsu& Cut() { return *static_cast<CEffectZantetsu*>(manager_->GetEffect(CEffectZantetsu::kNumber)); }
  CEffectSpeedLine& Lines() {
    return *static_cast<CEffectSpeedLine*>(manager_->GetEffect(CEffectSpeedLine::kNumber));
  }
  // Layer 7 shows the screen-sized pattern, masked opaque.
  void PatternLayer(int32_t w = -1, int32_t h = -1, int32_t x = 0, int32_t y = 0) {
    manager_->ResetAll();
    Paint(7, x, y, w < 0 ? screen_.Width() : w, h < 0 ? screen_.Height() : h, Pattern,
          [](int32_t, int32_t) { return 255; });
  }
  // Layer 7 drawn alone at a frame over black.
  void DrawAtFrame(int32_t frame) {
    Record(7).frame = frame;
    DrawOver(7, 0);
  }
  static std::string Cp932(const char* utf8) { return *Utf8ToCp932(utf8); }
};

// --- shards 81 -------------------------------------------------------------

TEST_F(CollectionActionTest, ShardsStartDefaultsAndAdjustments) {
  PatternLayer();
  ASSERT_EQ(Start(7, 81, {}), 1);
  const int32_t* p = Record(7).area;
  EXPECT_EQ(Record(7).effect, 81);
  EXPECT_EQ(Record(7).total, 20);
  const std::vector<int32_t> expected = {20, 100, 100, 16, 12, 0, 20, 0, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<int32_t>(p, p + 18), expected);  // p6 100 is cut to the duration
  EXPECT_EQ(Shards().Divisions().size(), 1u);
  EXPECT_GE(Shards().Pieces().size(), 32u);
  // Kind 0 forgets the grid values, kind 2 keeps only the file number.
  Start(7, 81, {20, 100, 100, 16, 12, 0, 100, 0, 0, 100, 100, 0, 0, 0, 5, 6, 7, 8});
  EXPECT_EQ(std::vector<int32_t>(p + 13, p + 18), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(Shards().Divisions().size(), 1u);
  // Any other kind is a copy of the built-in division under its own key.
  Start(7, 81, {20, 100, 100, 16, 12, 0, 100, 0, 0, 100, 100, 0, 0, 9, 5, 6, 7, 8});
  ASSERT_EQ(Shards().Divisions().size(), 2u);
  EXPECT_EQ(Shards().Divisions()[1].vertices, Shards().Divisions()[0].vertices);
  EXPECT_EQ(Shards().Divisions()[1].key, (std::array<int32_t, 5>{9, 5, 6, 7, 8}));
}

TEST_F(CollectionActionTest, ShardsGridDivisionsAreCountedAndTopVertexFirst) {
  PatternLayer();
  struct SCase {
    int32_t shape, density, jitter, vertices, polygons;
  };
  const SCase cases[] = {{0, 0, 0, 12, 10}, {0, 1, 0, 35, 44}, {0, 1, 4, 35, 44}, {1, 0, 0, 9, 4},
                         {1, 1, 3, 30, 20}, {2, 0, 0, 16, 5},  {2, 1, 4, 56, 22}};
  for (const SCase& c : cases) {
    Seed(11);
    Start(7, 81, {20, 100, 100, 16, 12, 0, 100, 0, 0, 100, 100, 0, 0, 1, c.shape, c.density, c.jitter, 0});
    const int32_t index = Shards().FindDivision(1, c.shape, c.density, c.jitter, 0);
    ASSERT_GE(index, 0);
    const CEffectHahen::SDivision& d = Shards().Divisions()[index];
    EXPECT_EQ(d.VertexCount(), c.vertices) << c.shape << " " << c.density;
    ASSERT_EQ(d.PolygonCount(), c.polygons) << c.shape << " " << c.density;
    for (const auto& poly : d.polygons) {
      for (int32_t i = 2; i <= poly[0]; ++i)
        EXPECT_LE(d.vertices[2 * poly[1] + 1], d.vertices[2 * poly[i] + 1]) << "shape " << c.shape;
    }
  }
  // Bricks of density 0: two in the top band, three in the lower one.
  const auto& bricks = Shards().Divisions()[Shards().FindDivision(1, 2, 0, 0, 0)];
  int32_t top = 0;
  for (const auto& poly : bricks.polygons) top += bricks.vertices[2 * poly[1] + 1] == 0;
  EXPECT_EQ(top, 2);
  // The same key reuses its division; another p17 makes a new one.
  const size_t built = Shards().Divisions().size();
  Start(7, 81, {20, 100, 100, 16, 12, 0, 100, 0, 0, 100, 100, 0, 0, 1, 0, 1, 4, 0});
  EXPECT_EQ(Shards().Divisions().size(), built);
  Start(7, 81, {20, 100, 100, 16, 12, 0, 100, 0, 0, 100, 100, 0, 0, 1, 0, 1, 4, 1});
  EXPECT_EQ(Shards().Divisions().size(), built + 1);
  // A density far beyond the screen stays within it.
  Start(7, 81, {20, 100, 100, 16, 12, 0, 100, 0, 0, 100, 100, 0, 0, 1, 0, 1000000000, 0, 0});
  EXPECT_LE(Shards().Divisions().back().VertexCount(), 25 * 34);
}

// A one-square division file: its piece covers columns and rows 4..12.
class CollectionActionFileTest : public CollectionActionTest {
 protected:
  void WriteDivision(int32_t number, const std::string& text) {
    folder_.Write("zuq/hahen" + std::to_string(number) + ".xtx", text);
  }
  // Shards of file `number` with the given speed, gravity, centre and curve parameters.
  void StartFile(int32_t number, std::vector<int32_t> head) {
    head.resize(13, 0);
    head.insert(head.end(), {2, number});
    ASSERT_EQ(Start(7, 81, head), 1);
  }
  const std::vector<SRecordedMessageBox>& Boxes() { return folder_.host.messageBoxes.Shown(); }
  CTempGameFolder folder_;
};

const char kSquare[] = "square\n4\n4,4, 4,12, 12,12, 12,4\n1\n4, 0,1,2,3\n";

TEST_F(CollectionActionFileTest, ShardsSquarePieceFliesCreepsAndFades) {
  PatternLayer();
  WriteDivision(3, kSquare);
  // Still: the square alone, copied from the picture at its place.
  StartFile(3, {20, 0, 0, 16, 12, 0, 0, 0, 0, 100, 100});
  EXPECT_TRUE(Boxes().empty());
  DrawAtFrame(5);
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      const bool inside = x >= 4 && x <= 12 && y >= 4 && y <= 12;
      ASSERT_EQ(At(x, y), inside ? Pattern(x, y) : 0u) << x << "," << y;
    }
  // Centroid (8, 8) on the centre: angle 0, speed (1/200 + 1) x 10 x 0.3 = 3.015 to the right.
  StartFile(3, {20, 10, 0, 8, 8, 0, 0, 0, 0, 100, 100});
  DrawAtFrame(2);  // X = 6.03
  EXPECT_EQ(At(9, 8), 0u);
  EXPECT_EQ(At(10, 8), Pattern(4, 8));
  EXPECT_EQ(At(18, 8), Pattern(12, 8));
  EXPECT_EQ(At(19, 8), 0u);
  // Creep at 5 % for 10 frames, then full flight and gravity 1.
  StartFile(3, {60, 10, 100, 8, 8, 10, 50, 0, 0, 100, 100});
  EXPECT_EQ(Record(7).area[6], 50);
  DrawAtFrame(4);  // X = 0.2 x 3.015 -> 1
  EXPECT_EQ(At(5, 4), Pattern(4, 4));
  EXPECT_EQ(At(4, 4), 0u);
  DrawAtFrame(12);  // X = 1.5075 + 6.03 -> 8, Y = 0.5 x 2 x 2 = 2
  EXPECT_EQ(At(12, 6), Pattern(4, 4));
  EXPECT_EQ(At(12, 5), 0u);
  StartFile(3, {60, 10, 100, 8, 8, 0, 50, 0, 0, 100, 100});
  DrawAtFrame(4);  // no creep: X = 12.06
  EXPECT_EQ(At(16, 12), Pattern(4, 4));  // Y = 0.5 x 16 = 8
  // Fading in from 0 to 100: weight 128 halfway, each byte (p 128 + s 128) >> 8.
  StartFile(3, {20, 0, 0, 8, 8, 0, 0, 0, 0, 100, 0});
  DrawAtFrame(0);
  EXPECT_EQ(At(8, 8), 0u);
  Record(7).frame = 10;
  screen_.Fill(Rgb(0x40, 0x40, 0x40));
  manager_->PrintLayer(7);
  const uint32_t p = Pattern(8, 8);
  const auto mix = [](uint32_t a, uint32_t b) { return (a * 128 + b * 128) >> 8; };
  EXPECT_EQ(At(8, 8), Rgb(mix(p >> 16 & 0xFF, 0x40), mix(p >> 8 & 0xFF, 0x40), mix(p & 0xFF, 0x40)));
  EXPECT_EQ(At(2, 2), Rgb(0x40, 0x40, 0x40));
  // A picture smaller than the screen is read only where it has pixels.
  PatternLayer(8, 8);
  StartFile(3, {20, 0, 0, 16, 12, 0, 0, 0, 0, 100, 100});
  DrawAtFrame(1);
  EXPECT_EQ(At(7, 7), Pattern(7, 7));
  EXPECT_EQ(At(8, 7), 0u);
  EXPECT_EQ(At(7, 8), 0u);
}

TEST_F(CollectionActionFileTest, ShardsDivisionFilesAreCheckedOnce) {
  PatternLayer();
  const std::string format = Cp932("分割File Format Error"), missing = Cp932("分割File Not Found");
  struct SCase {
    int32_t number;
    std::string text;
    bool accepted;
  };
  const SCase cases[] = {
      {1, kSquare, true},
      {2, "s 4 4,4 4,12 12,12 32,4 1 4 0 1 2 3", false},              // a vertex off the screen
      {3, "s 4 4,4 4,12 12,12 12,4 1 4 0 1 2 3 3 0 1 2", false},      // P + 1 good polygons
      {4, "s 4 4,4 4,12 12,12 12,4 1 4 0 1 2 3 3 0 9 2", true},       // then a bad record
      {5, "s", false},                                                 // no vertex count
      {6, "s 4 4,4 4,12 12,12 12,4 2 4 0 1 2 3", false},              // too few polygons
      {7, "s 4 4,4 4,12 12,12 12,4 1 16 0 1 2 3", false},             // too many corners
      {8, "s 4 4,4 4,12 12,12 12,4 0", false},                        // no polygon
  };
  for (const SCase& c : cases) {
    WriteDivision(c.number, c.text);
    const size_t before = Boxes().size();
    StartFile(c.number, {20, 0, 0, 16, 12, 0, 0, 0, 0, 100, 100});
    const auto& d = Shards().Divisions()[Shards().FindDivision(2, c.number, 0, 0, 0)];
    if (c.accepted) {
      EXPECT_EQ(Boxes().size(), before) << c.number;
      EXPECT_EQ(d.PolygonCount(), 1) << c.number;
    } else {
      ASSERT_EQ(Boxes().size(), before + 1) << c.number;
      EXPECT_EQ(Boxes().back().caption, format) << c.number;
      EXPECT_EQ(Boxes().back().text, "zuq\\hahen" + std::to_string(c.number) + ".xtx");
      EXPECT_EQ(Boxes().back().icon, EMessageBoxIcon::kWarning);
      EXPECT_EQ(d.PolygonCount(), 32) << c.number;  // the built-in division
    }
  }
  // A missing file is told once; the built-in division stands under its key.
  StartFile(42, {20});
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().caption, missing);
  const size_t shown = Boxes().size();
  StartFile(42, {20});
  EXPECT_EQ(Boxes().size(), shown);
}

TEST_F(CollectionActionFileTest, ShardsRecordRestartsAfterLoad) {
  WriteDivision(3, kSquare);
  CheckRecords({{81, {}, SScreenCase::kRestarts},
                {81, {30, 50, 100, 10, 10, 2, 50, 0, 0, 40, 100}, SScreenCase::kRestarts},
                {81, {30, 20, 0, 0, 0, 0, 0, 0, 0, 100, 100, 0, 0, 2, 3}, SScreenCase::kRestarts},
                {81, {30, 20, 50, 16, 12, 0, 0, 0, 0, 100, 100, 0, 0, 1, 0, 1, 2, 0}, SScreenCase::kRestarts}},
               13);
}

// --- sword cut 86 ----------------------------------------------------------

TEST_F(CollectionActionTest, CutHalvesSlideAlongTheCut) {
  struct SCase {
    std::vector<int32_t> params;
    int32_t x, y;     // a screen point
    int32_t px, py;   // the picture point it shows, or px -1 for the background
  };
  // At the last frame the slide is the whole distance and the opacity 100.
  const SCase cases[] = {
      {{20, 0, 10}, 5, 15, 5, 5},                 // left half down by 10
      {{20, 0, 10}, 5, 9, -1, 0},                 // above it nothing
      {{20, 0, 10}, 20, 3, 20, 3},                // the right half stays
      {{20, 0, 10, 16, 12, 2, 3}, 20, 3, 20, 12}, // both: right half up by trunc(-9.5) = 9
      {{20, 0, 10, 16, 12, 2, 3}, 5, 15, 5, 5},
      {{20, 0, 10, 16, 12, 2, 2}, 5, 3, 5, 3},    // right half only
      {{20, 0, 10, 16, 12, 2, 2}, 20, 15, 20, 5},
      {{20, 0, 10, 16, 12, 2, 0}, 5, 3, 5, 3},    // none slides
      {{20, -90, 10}, 12, 15, 2, 15},              // below row 12 to the right
      {{20, -90, 10}, 5, 15, -1, 0},
      {{20, -90, 10}, 5, 5, 5, 5},
      {{20, 90, 10}, 5, 5, 14, 5},                 // above row 12 to the left: trunc(-9.5) = 9
      {{20, 90, 10}, 25, 5, -1, 0},
      {{20, 45, 10}, 2, 20, 8, 13},               // along the cut: (-6, +7)
  };
  for (const SCase& c : cases) {
    PatternLayer();
    ASSERT_EQ(Start(7, 86, c.params), 1);
    DrawAtFrame(20);
    EXPECT_EQ(At(c.x, c.y), c.px < 0 ? 0u : Pattern(c.px, c.py))
        << c.params[1] << " " << (c.params.size() > 6 ? c.params[6] : 1) << " at " << c.x << "," << c.y;
  }
  // Defaults: a vertical cut through the middle, fading in from nothing.
  PatternLayer();
  Start(7, 86, {});
  const std::vector<int32_t> defaults = {20, 0, 100, 16, 12, 2, 1, 0, 0, 100, 0, 0, 0};
  EXPECT_EQ(std::vector<int32_t>(Record(7).area, Record(7).area + 13), defaults);
  DrawAtFrame(0);
  EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(32 * 24, 0u));
  EXPECT_EQ(Cut().CutTable()[0], 16);
  // The 45-degree table: column = trunc((r - cy) x -tan + 0.5) + cx.
  Start(7, 86, {20, 45});
  DrawAtFrame(1);
  EXPECT_EQ(Cut().CutTable()[10], 18);
  EXPECT_EQ(Cut().CutTable()[14], 15);
  EXPECT_EQ(Cut().CutTable()[0], 28);
  // The centre keeps one pixel inside the screen.
  for (const auto& [given, kept] : {std::pair{0, 1}, {32, 30}, {-50, 1}}) {
    Start(7, 86, {20, 0, 10, given});
    DrawAtFrame(1);
    EXPECT_EQ(Cut().CutTable()[5], kept) << given;
  }
}

TEST_F(CollectionActionTest, CutDrawsOnlyMaskedPicturesAndCoversTallOnes) {
  // No mask plane: nothing.
  manager_->ResetAll();
  Paint(7, 0, 0, 32, 24, Pattern);
  Start(7, 86, {20, 0, 10});
  DrawAtFrame(20);
  EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(32 * 24, 0u));
  // A picture twice the screen's height placed above the screen: every row has its cut.
  PatternLayer(32, 48, 0, -24);
  Start(7, 86, {20, 0, 10, 16, 12, 2, 0});
  DrawAtFrame(20);
  EXPECT_EQ(At(3, 0), Pattern(3, 24));
  EXPECT_EQ(At(30, 23), Pattern(30, 47));
  EXPECT_GE(Cut().CutTable().size(), 48u);
  // No picture: nothing.
  PatternLayer();
  Start(7, 86, {20, 0, 10});
  Record(7).picture = -1;
  DrawAtFrame(20);
  EXPECT_EQ(At(5, 15), 0u);
}

// --- speed lines 85 --------------------------------------------------------

class CollectionActionWideTest : public CScreenEffectFixture {
 protected:
  CollectionActionWideTest() : CScreenEffectFixture(200, 24) {}
  CEffectSpeedLine& Lines() {
    return *static_cast<CEffectSpeedLine*>(manager_->GetEffect(CEffectSpeedLine::kNumber));
  }
};

TEST_F(CollectionActionWideTest, SpeedLineDefaultsSpreadAndRuns) {
  manager_->ResetAll();
  Seed(5);
  ASSERT_EQ(Start(7, 85, {}), 1);
  const std::vector<int32_t> defaults = {20, 10, 100, 3, 30, 255, 3, 3, 0, 0, 200, 24};
  EXPECT_EQ(std::vector<int32_t>(Record(7).area, Record(7).area + 12), defaults);
  for (int32_t i = 0; i < 10; ++i) {
    const auto& l = Lines().Lines()[i];
    EXPECT_GE(l.length, 100);
    EXPECT_LE(l.length, 149);
    EXPECT_GE(l.speed, 23);
    EXPECT_LE(l.speed, 36);
    EXPECT_GE(l.y, 0);
    EXPECT_LE(l.y, 21);
    EXPECT_GE(l.x, -100);
    EXPECT_LT(l.x, -100 + 400);
  }
  // A line passing the right edge comes back left of the area.
  int respawned = 0;
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<int32_t> before;
    for (int32_t i = 0; i < 10; ++i) before.push_back(Lines().Lines()[i].x);
    manager_->Calcu();
    for (int32_t i = 0; i < 10; ++i) {
      const auto& l = Lines().Lines()[i];
      if (l.x < before[i]) {
        ++respawned;
        EXPECT_GE(l.x, -200);
        EXPECT_LE(l.x, -100);
      }
    }
  }
  EXPECT_GT(respawned, 0);
  // Moving left: they come back right of the area.
  Seed(5);
  Start(7, 85, {20, 10, 100, 3, -30});
  respawned = 0;
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<int32_t> before;
    for (int32_t i = 0; i < 10; ++i) before.push_back(Lines().Lines()[i].x);
    manager_->Calcu();
    for (int32_t i = 0; i < 10; ++i) {
      const auto& l = Lines().Lines()[i];
      EXPECT_LE(l.speed, -23);
      if (l.x > before[i]) {
        ++respawned;
        EXPECT_GE(l.x, 200);
        EXPECT_LE(l.x, 300);
      }
    }
  }
  EXPECT_GT(respawned, 0);
}

TEST_F(CollectionActionWideTest, SpeedLineRunsAndFades) {
  // A thick line lying wholly on the screen, over black with no picture.
  manager_->ResetAll();
  uint32_t seed = 1;
  for (;; ++seed) {
    Seed(seed);
    Start(7, 85, {20, 1, 50});
    const auto& l = Lines().Lines()[0];
    if (l.thick && l.x >= 0 && l.x + l.length <= 200) break;
  }
  const auto l = Lines().Lines()[0];
  EXPECT_EQ(Record(7).area[2], 81);
  EXPECT_GE(l.length, 81);
  screen_.Fill(0);
  manager_->PrintLayer(7);
  const int32_t x = l.x, L = l.length, y = l.y;
  const uint32_t red = Rgb(255, 3, 3);
  // Weight a over black: (255 a) >> 8 and (3 a) >> 8.
  const auto faded = [](uint32_t a) { return Rgb(255 * a >> 8, 3 * a >> 8, 3 * a >> 8); };
  int32_t solid = 0;
  while (At(x + solid, y) == red) ++solid;
  EXPECT_EQ(solid, L - 80);
  EXPECT_EQ(At(x + L - 80, y), faded(255));
  EXPECT_EQ(At(x + L - 79, y), faded(251));
  EXPECT_EQ(At(x + L - 17, y), faded(3));
  EXPECT_EQ(At(x + L - 16, y), 0u);
  solid = 0;
  while (At(x + solid, y + 1) == red) ++solid;
  EXPECT_EQ(solid, L - 64);
  EXPECT_EQ(At(x + L - 1, y + 1), faded(3));
  EXPECT_EQ(At(x + L, y + 1), 0u);
  // The bottom row fades from where the top row does, over its own solid run.
  EXPECT_EQ(At(x + L - 81, y + 2), red);
  EXPECT_EQ(At(x + L - 80, y + 2), Rgb(254, 2, 2));
  EXPECT_EQ(At(x + L - 64, y + 2), faded(191));
  EXPECT_EQ(At(x - 1, y + 1), 0u);
  EXPECT_EQ(At(x, y + 3), 0u);
  // Clipped to the area's columns on the left with the weight of the clipped place.
  Record(7).area[8] = x + L - 70;
  screen_.Fill(0);
  manager_->PrintLayer(7);
  EXPECT_EQ(At(x + L - 71, y), 0u);
  EXPECT_EQ(At(x + L - 70, y), faded(255 - 40));
}

TEST_F(CollectionActionWideTest, SpeedLineAreaAndCounts) {
  manager_->ResetAll();
  const struct {
    int32_t top, height, keptTop;
  } rows[] = {{10, 1, 8}, {1, 1, 1}, {30, 5, 21}};
  for (const auto& r : rows) {
    Start(7, 85, {20, 10, 100, 3, 30, 255, 3, 3, 0, r.top, 200, r.height});
    EXPECT_EQ(Record(7).area[9], r.keptTop) << r.top;
    EXPECT_EQ(Record(7).area[11], 3) << r.top;
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(Lines().Lines()[i].y, r.keptTop);
  }
  Start(7, 85, {20, 10, 100, 3, 30, 255, 3, 3, 150, 0, 100});
  EXPECT_EQ(Record(7).area[10], 50);
  // No lines: nothing drawn; more than the table holds: the table's 100.
  Start(7, 85, {20, 0});
  screen_.Fill(0x101010);
  manager_->PrintLayer(7);
  EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(200 * 24, 0x101010u));
  Start(7, 85, {20, 5000});
  manager_->Calcu();
  manager_->PrintLayer(7);
  EXPECT_EQ(Lines().Lines().size(), 100u);
}

TEST_F(CollectionActionWideTest, SpeedLineLoadPlacesTheLinesAgain) {
  manager_->ResetAll();
  Seed(21);
  Start(7, 85, {40, 12, 90, 3, 25});
  const auto first = Lines().Lines();
  for (int i = 0; i < 5; ++i) {
    manager_->Calcu();
    manager_->Advance(1);
  }
  std::array<uint8_t, CLayerRecord::kByteSize> bytes{};
  WriteLayerRecord(Record(7), bytes.data());
  manager_->ResetAll();
  ReadLayerRecord(bytes.data(), &Record(7));
  Seed(21);
  manager_->RestoreAll();
  EXPECT_EQ(Record(7).frame, 5);
  for (int32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(Lines().Lines()[i].x, first[i].x);
    EXPECT_EQ(Lines().Lines()[i].length, first[i].length);
  }
}

// --- slash 76 --------------------------------------------------------------

class CollectionActionSlashTest : public CScreenEffectFixture {
 protected:
  CollectionActionSlashTest() : CScreenEffectFixture(64, 64) {}
  // Layer 13: blue twice the row (vertical) or the column (horizontal).
  void Ramp(bool byRow, int32_t w = 64, int32_t h = 64, int32_t x = 0, int32_t y = 0) {
    manager_->ResetAll();
    Paint(13, x, y, w, h, [byRow](int32_t px, int32_t py) { return Rgb(9, 0, 2 * (byRow ? py : px)); });
  }
  void DrawAtFrameLayer(int32_t frame) {
    Record(13).frame = frame;
    DrawOver(13, 0);
  }
};

TEST_F(CollectionActionSlashTest, SlashStretchesAndSmearsTowardItsEdge) {
  // The window of screen row (or column) k starts at s; 32 rows of blue 2 (s + i)
  // average to 2 s + 30, red 9 to 8.
  struct SCase {
    int32_t direction, k, s;
  };
  const SCase cases[] = {{0, 0, 28}, {0, 16, 28}, {0, 17, 29}, {0, 63, 31}, {1, 0, 0}, {1, 63, 3},
                         {2, 0, 28}, {2, 17, 29}, {2, 63, 31}, {3, 0, 0},  {3, 40, 2}, {3, 63, 3}};
  for (const SCase& c : cases) {
    const bool vertical = c.direction < 2;
    Ramp(vertical);
    ASSERT_EQ(Start(13, 76, {20, c.direction}), 1);
    DrawAtFrameLayer(20);
    const uint32_t expected = Rgb(8, 0, 2 * c.s + 30);
    for (int32_t other : {0, 31, 63}) {
      const int32_t x = vertical ? other : c.k, y = vertical ? c.k : other;
      EXPECT_EQ(At(x, y), expected) << c.direction << " at " << x << "," << y;
    }
  }
  // The first frame shows the picture as it is.
  Ramp(true);
  Start(13, 76, {});
  DrawAtFrameLayer(0);
  EXPECT_EQ(At(5, 40), Rgb(9, 0, 80));
  const std::vector<int32_t> defaults = {20, 0, 0, 0, 32, 36};
  EXPECT_EQ(std::vector<int32_t>(Record(13).area, Record(13).area + 6), defaults);
  Start(13, 76, {20, 0, 0, 0, 300, 10});
  EXPECT_EQ(Record(13).area[4], 255);
  EXPECT_EQ(Record(13).area[5], 259);
  Start(13, 76, {20, 0, 0, 0, 8});
  EXPECT_EQ(Record(13).area[5], 12);
  EXPECT_EQ(manager_->GetEffect(76)->End(Record(13), 13), 1);
}

TEST_F(CollectionActionSlashTest, SlashLeavesUnfitPicturesUndrawn) {
  const auto undrawn = [&](const char* what) {
    Start(13, 76, {20, 0});
    screen_.Fill(0x777777);
    Record(13).frame = 20;
    manager_->PrintLayer(13);
    EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(64 * 64, 0x777777u)) << what;
  };
  Ramp(true, 64, 64, 10, 0);
  undrawn("right of the left edge");
  Ramp(true, 70, 70, -10, 0);
  undrawn("short of the right edge");
  Ramp(true, 64, 40);
  undrawn("lower than the screen");
  Ramp(true);
  manager_->GetLayerPicture(13)->indexed = 1;
  undrawn("256 colours");
  manager_->GetLayerPicture(13)->indexed = 0;
  // A larger picture placed up and left is read from its visible corner.
  Ramp(true, 80, 80, -8, -8);
  Start(13, 76, {20, 0});
  Record(13).frame = 0;
  DrawOver(13, 0);
  EXPECT_EQ(At(0, 0), Rgb(9, 0, 16));
  // A direction of its own is shown unstretched.
  Ramp(true);
  Start(13, 76, {20, 7});
  Record(13).frame = 20;
  DrawOver(13, 0);
  EXPECT_EQ(At(3, 50), Rgb(9, 0, 100));
}

class CollectionActionOddSlashTest : public CScreenEffectFixture {
 protected:
  CollectionActionOddSlashTest() : CScreenEffectFixture(33, 40) {}
};

TEST_F(CollectionActionOddSlashTest, SlashDrawsTheLastColumnOfAnOddScreen) {
  manager_->ResetAll();
  Paint(13, 0, 0, 33, 40, [](int32_t, int32_t y) { return Rgb(9, 0, 2 * y); });
  Start(13, 76, {20, 0});
  Record(13).frame = 20;
  DrawOver(13, 0x777777);
  // S = 4, E = 4: row 0 averages picture rows 4..35.
  EXPECT_EQ(At(0, 0), Rgb(8, 0, 38));
  EXPECT_EQ(At(32, 0), Rgb(8, 0, 38));
  EXPECT_EQ(At(32, 39), At(0, 39));
}

// --- the four together -----------------------------------------------------

TEST_F(CollectionActionTest, ActionRecordsSurviveSaveAndLoad) {
  CheckRecords({{86, {}, SScreenCase::kRestarts},
                {86, {30, 45, 40, 10, 10, 2, 3, 0, 0, 100, 20}, SScreenCase::kRestarts},
                {76, {}, SScreenCase::kSameFrame},
                {76, {30, 2, 0, 0, 8, 12}, SScreenCase::kSameFrame},
                {76, {30, 3}, SScreenCase::kSameFrame},
                {76, {30, 1}, SScreenCase::kSameFrame}},
               13);
}

TEST_F(CollectionActionTest, ActionSweepRunsClean) {
  CheckSweep({{81, {}}, {86, {}}, {85, {}}, {76, {}}});
}

}  // namespace
}  // namespace tsumugi::testing
