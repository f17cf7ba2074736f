// Motion and shake: moves, screen shakes, the background sway, jitter, raster
// waves, noise bands, the boss's death and the composite move, on a 64 x 48
// screen whose background encodes each pixel's column and row.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "effects/CCommonEffect.h"
#include "graphics/CAllGeo.h"
#include "unit/effects/library_test_support.h"

namespace tsumugi {
namespace {

using testing::CLibraryFixture;
using testing::Rgb;

// Measures how far an effect displaces a picture by reading pixels back from the drawn screen. A
// test paints a layer, starts an effect on it with a layer, an effect number and a parameter list,
// then sets the record's frame or advances the manager, and draws. Where a picture stores its
// column in red and its row in green, a pixel tells which source position landed there, so the
// shift is the difference from the pixel's own position. Tests of effects with random parts call
// Seed before the start. Other checks read the layer's record directly, for clamped parameters,
// working words and the state left at the end.
class LibraryMotion : public CLibraryFixture {
 protected:
  LibraryMotion() : CLibraryFixture(64, 48) {}
  // Layer 0 shows the column in red and the row in green.
  void Background() { Paint(0, 0, 0, 64, 48, [](int32_t x, int32_t y) { return Rgb(x, y, 0); }); }
  // There is no mask as in Row, so this relies on the bits above red being zero.
  int32_t Column(int32_t x, int32_t y) { return static_cast<int32_t>(At(x, y) >> 16); }
  int32_t Row(int32_t x, int32_t y) { return static_cast<int32_t>((At(x, y) >> 8) & 0xFF); }
};

TEST_F(LibraryMotion, ShakeMovesTheScreenByItsTableAndEnds) {
  Background();
  ASSERT_EQ(Start(10, 18, {8}), 1);
  std::vector<int32_t> offsets;
  for (int i = 0; i < 8; ++i) {
    DrawFrame();
    // The sign is that of the source: -16 means column 24 shows column 8, so the screen moved 16
    // to the right. Sampling at 24 keeps 24 - 16 and 24 + 16 inside the picture.
    offsets.push_back(Column(24, 5) - 24);
    if (i == 0) {
      EXPECT_EQ(Column(3, 5), 3);  // the uncovered columns keep what they showed
    }
    // Advancing after the draw makes sample i belong to frame i, and the eighth advance reaches
    // the total of 8.
    manager_->Advance(1);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{-16, 12, 16, -12, -16, 12, 16, -12}));
  EXPECT_EQ(Record(10).effect, 0);
  EXPECT_EQ(Record(10).active, 0);  // no picture of its own
  // Vertical and looping: it starts over at the end.
  ASSERT_EQ(Start(11, 18, {4, 1, 1}), 1);
  offsets.clear();
  for (int i = 0; i < 6; ++i) {
    DrawFrame();
    offsets.push_back(Row(5, 24) - 24);
    manager_->Advance(1);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{-16, 12, 16, -12, -16, 12}));
  EXPECT_EQ(Record(11).effect, 18);
}

TEST_F(LibraryMotion, MoveTravelsToTheEndPositionAndEnds) {
  Paint(5, 0, 0, 4, 4, [](int32_t, int32_t) { return Rgb(255, 0, 0); }, [](int32_t, int32_t) { return 255; });
  // The picture starts at (0, 0), so over 10 frames it moves one column a frame and 0.4 rows.
  Record(5).endDest = {10, 4, 4, 4};
  Record(5).endSource = {0, 0, 4, 4};
  ASSERT_EQ(Start(5, 52, {10}), 1);
  CCommonEffect* move = manager_->GetEffect(52);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(move->IsMoving(Record(5), 5), 1);
    DrawFrame();
    // Halfway the corner is at 10 x 5 / 10 = 5 and 4 x 5 / 10 = 2. Column 4 must be black again,
    // which shows that no trail stays behind.
    if (i == 5) {
      EXPECT_EQ(At(5, 2), Rgb(255, 0, 0));
      EXPECT_EQ(At(4, 2), Rgb(0, 0, 0));
    }
    manager_->Advance(1);
  }
  EXPECT_EQ(Record(5).effect, 0);
  EXPECT_EQ(Record(5).currentDest.x, 10);
  EXPECT_EQ(Record(5).currentDest.y, 4);
  EXPECT_EQ(move->IsMoving(Record(5), 5), 0);
}

TEST_F(LibraryMotion, HaikeiYureSwaysTheScreenAlongItsWave) {
  Background();
  ASSERT_EQ(Start(10, 100, {20, 4, 2, 25, 25, 1}), 1);
  // The sixth parameter is 1 here and makes the effect move what is already on the screen. With 0,
  // as in the next test, it draws its own picture and this query returns 0.
  EXPECT_EQ(manager_->GetEffect(100)->IsPicturePrint(Record(10), 10), 1);
  struct SCase {
    int32_t frame, dx, dy;
  } cases[] = {{0, 4, 2}, {1, 0, 0}, {2, -4, -2}, {3, 0, 0}};
  // The shifts follow a cosine that repeats after four frames: 4, 0, -4, 0 across and half of that
  // down.
  for (const SCase& c : cases) {
    Record(10).frame = c.frame;
    DrawFrame();
    EXPECT_EQ(Column(10, 10), 10 - c.dx) << c.frame;
    EXPECT_EQ(Row(10, 10), 10 - c.dy) << c.frame;
  }
  // The frame still stands at 3 from the last case, so these 20 steps run past the total of 20.
  for (int i = 0; i < 20; ++i) manager_->Advance(1);
  EXPECT_EQ(Record(10).effect, 0);
  EXPECT_EQ(Record(10).active, 0);
}

TEST_F(LibraryMotion, HaikeiYureShiftsItsPictureAndFillsOrKeepsTheBorders) {
  std::vector<uint8_t> spans(48 * 32);
  // Declared after its buffer so that it is destroyed first. The buffer holds 32 bytes for each of
  // the 48 screen rows.
  CAllGeo fills(spans.data());
  Paint(10, 0, 0, 64, 48, [](int32_t x, int32_t y) { return Rgb(x, y, 100); });
  const uint32_t fill = Rgb(9, 8, 7);
  ASSERT_EQ(Start(10, 100, {20, 4, 2, 25, 25, 0, 0, 1, 9, 8, 7}), 1);
  EXPECT_EQ(manager_->GetEffect(100)->IsPicturePrint(Record(10), 10), 0);
  // Frame 0 shifts by (4, 2), so (10, 10) shows source (6, 8), and columns 0-3 and rows 0-1 are
  // left to the fill.
  EXPECT_EQ(DrawAt(10, 0, 10, 10), Rgb(6, 8, 100));
  EXPECT_EQ(At(30, 1), fill);  // the top rows
  EXPECT_EQ(At(3, 30), fill);  // the left columns
  EXPECT_EQ(At(4, 30), Rgb(0, 28, 100));
  // Frame 2 shifts by (-4, -2), which uncovers columns 60-63 and rows 46-47 instead.
  EXPECT_EQ(DrawAt(10, 2, 10, 10), Rgb(14, 12, 100));
  EXPECT_EQ(At(10, 47), fill);  // the bottom rows
  EXPECT_EQ(At(62, 10), fill);  // the right columns
  // Without the fill the picture's own pixels stand there unshifted.
  ASSERT_EQ(Start(10, 100, {20, 4, 2, 25, 25, 0, 0, 0}), 1);
  EXPECT_EQ(DrawAt(10, 0, 3, 30), Rgb(3, 30, 100));
  EXPECT_EQ(At(30, 1), Rgb(30, 1, 100));
}

TEST_F(LibraryMotion, CharaBureJittersToFullTargetsAndPutsOpaqueOnLayer14) {
  const auto colour = [](int32_t, int32_t) { return Rgb(200, 100, 50); };
  const auto clear = [](int32_t, int32_t) { return 0; };
  Paint(14, 10, 10, 4, 4, colour, clear);
  Seed();
  ASSERT_EQ(Start(14, 132, {20, 4, 3, 8, 0, 0}), 1);
  // Points into the live record, so the words read below change with each Calcu. 20 is the step
  // counter, 21 the steps per target, 22 and 23 the start, 24 and 25 the target.
  const int32_t* w = Record(14).area;
  EXPECT_EQ(std::abs(w[24]), 4);
  EXPECT_EQ(std::abs(w[25]), 3);
  EXPECT_EQ(w[21], 8);
  EXPECT_EQ(w[22], 0);
  EXPECT_EQ(w[23], 0);
  CCommonEffect* jitter = manager_->GetEffect(132);
  for (int i = 0; i < 8; ++i) jitter->Calcu(Record(14), 14);
  // Copied before the ninth Calcu, which turns this target into the next start and resets the
  // counter.
  const int32_t tx = w[24], ty = w[25];
  // At the target (a negative one less half a pixel, rounded toward zero);
  // opaque although the mask is clear.
  const int32_t ox = tx < 0 ? tx + 1 : tx, oy = ty < 0 ? ty + 1 : ty;
  DrawOver(14, Rgb(1, 1, 1));
  EXPECT_EQ(At(10 + ox, 10 + oy), Rgb(200, 100, 50));
  EXPECT_EQ(At(13 + ox, 13 + oy), Rgb(200, 100, 50));
  EXPECT_EQ(At(9 + ox, 10 + oy), Rgb(1, 1, 1));
  EXPECT_EQ(At(10 + ox, 14 + oy), Rgb(1, 1, 1));
  jitter->Calcu(Record(14), 14);
  EXPECT_EQ(w[20], 0);
  EXPECT_EQ(w[22], tx);
  EXPECT_EQ(w[23], ty);
  // Layer 30 is keyed here like every layer but 0-3 and 14.
  Paint(30, 10, 10, 4, 4, colour, clear);
  ASSERT_EQ(Start(30, 132, {20, 0, 0}), 1);
  // With both amplitudes 0 the picture stands still, so the background at (11, 11) comes from the
  // clear mask and not from a shift.
  DrawOver(30, Rgb(1, 1, 1));
  EXPECT_EQ(At(11, 11), Rgb(1, 1, 1));
}

TEST_F(LibraryMotion, CharaRasterWavesTheRows) {
  Paint(5, 0, 0, 64, 48, [](int32_t x, int32_t y) { return Rgb(x, y, 0); }, [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(5, 107, {1, 3, 0}), 1);
  Record(5).frame = 1;
  DrawOver(5, 0);
  // Shifts trunc(3 cos(row x 6 pi / 48) + 0.5).
  struct SCase {
    int32_t row, shift;
  } cases[] = {{0, 3}, {2, 2}, {4, 0}, {8, -2}};
  // Truncation makes the wave uneven: row 0 gives 3.5 and so 3, while row 8 gives -3 + 0.5 = -2.5
  // and so -2.
  for (const SCase& c : cases) EXPECT_EQ(Column(10, c.row), 10 - c.shift) << c.row;
  // Without amplitude, at half opacity.
  Solid(6, Rgb(200, 100, 50));
  ASSERT_EQ(Start(6, 107, {1, 0, 0, 100, 0, 0, 50}), 1);
  // One below the exact halves, as a weight of 127 in 256 gives: 200 x 127 >> 8 = 99.
  EXPECT_EQ(DrawAt(6, 0, 20, 20), Rgb(99, 49, 24));
}

TEST_F(LibraryMotion, NoiseKeepsItsBandsInTheRecord) {
  Paint(5, 0, 0, 64, 48, [](int32_t x, int32_t y) { return Rgb(x, y, 0); }, [](int32_t, int32_t) { return 255; });
  Seed();
  ASSERT_EQ(Start(5, 106, {20, 40}), 1);
  // The 40 bands asked for are cut to 16, the number the record has room for.
  EXPECT_EQ(Record(5).area[1], 16);
  ASSERT_EQ(Start(5, 106, {20, 3, 32, 2, 6, 50, 50}), 1);
  // Each band takes eight words from word 16 on, so band 15 has its height in word 16 + 120 + 2 =
  // 138.
  const auto band = [&](int32_t i, int32_t k) { return Record(5).area[16 + 8 * i + k]; };
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(band(i, 0) >= 40 && band(i, 0) < 60) << band(i, 0);
    EXPECT_TRUE(band(i, 2) >= 3 && band(i, 2) < 9) << band(i, 2);
    // The top is drawn below 48 minus the height, so a band lies wholly on the screen.
    EXPECT_TRUE(band(i, 1) >= 0 && band(i, 1) < 48 - band(i, 2)) << band(i, 1);
    EXPECT_TRUE(band(i, 3) >= 20 && band(i, 3) < 80) << band(i, 3);
  }
  // The start before this one had 16 bands; a restart with fewer must leave the unused slots zero.
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(band(3, k), 0);
  CCommonEffect* noise = manager_->GetEffect(106);
  for (int f = 0; f < 60; ++f) noise->Calcu(Record(5), 5);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(band(i, 3) >= 30 && band(i, 3) <= 100) << band(i, 3);
  // Wild heights are held, so a frame stays short.
  ASSERT_EQ(Start(5, 106, {20, 16, 32, 2, INT32_MAX, 0}), 1);
  EXPECT_EQ(band(15, 2), 65536);
  DrawOver(5, 0);
}

TEST_F(LibraryMotion, NoiseShiftsRowsOnlyByItsWavesAndJitter) {
  Paint(5, 0, 0, 64, 48, [](int32_t x, int32_t y) { return Rgb(x, y, 0); }, [](int32_t, int32_t) { return 255; });
  Seed();
  // Band strength 0: the waves stay below one pixel, the picture is whole.
  ASSERT_EQ(Start(5, 106, {20, 3, 0}), 1);
  // The picture has no blue, so a pixel it failed to cover would stand out.
  DrawOver(5, Rgb(0, 0, 255));
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; x += 7) ASSERT_EQ(At(x, y), Rgb(x, y, 0)) << x << " " << y;
  // Row jitter up to 2 pixels either way, whole rows at a time.
  ASSERT_EQ(Start(5, 106, {20, 0, 32, 2, 40, 50, 50, 0, 200}), 1);
  DrawOver(5, Rgb(0, 0, 255));
  int32_t moved = 0;
  for (int32_t y = 0; y < 48; ++y) {
    const int32_t shift = 30 - Column(30, y);
    EXPECT_TRUE(shift >= -2 && shift <= 2) << y;
    // A second column must show the same shift, which proves that the row moved as one piece.
    EXPECT_EQ(Column(40, y), 40 - shift) << y;
    moved += shift != 0;
  }
  // Without this a picture that did not move at all would pass the range checks above.
  EXPECT_GT(moved, 0);
}

TEST_F(LibraryMotion, BossDeathSinksThePictureAndTurnsTheLayerOff) {
  // Adding 1 keeps the pixel at (0, 0) from being black, so the picture differs from an empty
  // background everywhere.
  Paint(5, 0, 0, 64, 48, [](int32_t x, int32_t y) { return Rgb(x + 1, y + 1, 0); },
        [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(5, 48, {20, 0, 0}), 1);
  EXPECT_EQ(DrawAt(5, 0, 8, 0, Rgb(0, 0, 9)), Rgb(9, 1, 0));
  EXPECT_EQ(DrawAt(5, 10, 8, 23, Rgb(0, 0, 9)), Rgb(0, 0, 9));  // sunk by half the screen
  EXPECT_EQ(At(8, 24), Rgb(9, 1, 0));
  EXPECT_EQ(At(8, 47), Rgb(9, 24, 0));
  ASSERT_EQ(Start(5, 48, {20, 5, 0}), 1);  // sinking from frame 5
  // Five of the 15 sinking frames have passed: 48 x 5 / 15 = 16 rows.
  EXPECT_EQ(DrawAt(5, 10, 8, 16), Rgb(9, 1, 0));
  EXPECT_EQ(DrawAt(5, 4, 8, 0), Rgb(9, 1, 0));
  ASSERT_EQ(Start(5, 48, {20, 50}), 1);
  // A sinking start past the end is held at total - 1, which leaves one frame to sink in.
  EXPECT_EQ(Record(5).area[1], 19);
  // Shaken rows stay within the width.
  Seed();
  ASSERT_EQ(Start(5, 48, {20, 0, 3}), 1);
  DrawOver(5, 0);
  for (int32_t y = 0; y < 48; ++y) {
    // Unshifted, column 10 holds 11 because of the 1 added to the colours.
    const int32_t shift = 11 - Column(10, y);
    EXPECT_TRUE(shift >= -3 && shift < 3) << y;
  }
  // Translucent at the opacity curve's 50 %.
  Solid(6, Rgb(200, 100, 50));
  ASSERT_EQ(Start(6, 48, {20, 0, 0, 0, 0, 0, 1}), 1);
  EXPECT_EQ(DrawAt(6, 0, 8, 0), Rgb(100, 50, 25));
  // The end: layer off, base flag written again.
  Record(2) = Record(5);
  // Layer 2 now runs the same effect as layer 5. Clearing its flag shows that the end sets base by
  // layer: 1 on layer 2, 0 on layer 5.
  Record(2).base = 0;
  for (int i = 0; i < 20; ++i) manager_->Advance(1);
  EXPECT_EQ(Record(5).active, 0);
  EXPECT_EQ(Record(5).effect, 0);
  EXPECT_EQ(Record(5).base, 0);
  EXPECT_EQ(Record(2).active, 0);
  EXPECT_EQ(Record(2).base, 1);
}

// Starts its tests with a solid 4 x 4 picture at (2, 2) on layer 5. Corner scans row by row for
// the first pixel that is not black, so it needs a black background and a picture without black.
class LibrarySpecialMove : public LibraryMotion {
 protected:
  void SetUp() override {
    Paint(5, 2, 2, 4, 4, [](int32_t, int32_t) { return Rgb(200, 100, 50); }, [](int32_t, int32_t) { return 255; });
  }
  // The picture's top-left corner on the screen after drawing (-1, -1 when not found).
  std::pair<int32_t, int32_t> Corner() {
    for (int32_t y = 0; y < 48; ++y)
      for (int32_t x = 0; x < 64; ++x)
        if (At(x, y) != 0) return {x, y};
    return {-1, -1};
  }
};

TEST_F(LibrarySpecialMove, DefaultsPutThePictureWhereItStands) {
  ASSERT_EQ(Start(5, 61, {}), 1);
  for (int32_t frame : {0, 7, 20}) {
    Record(5).frame = frame;
    DrawOver(5, 0);
    EXPECT_EQ(Corner(), std::make_pair(2, 2)) << frame;
    EXPECT_EQ(At(5, 5), Rgb(200, 100, 50));
    EXPECT_EQ(At(6, 6), 0u);
  }
}

TEST_F(LibrarySpecialMove, FollowsItsPath) {
  struct SCase {
    int32_t path, x, y;
  } cases[] = {{0, 7, 4}, {1, 7, 4}, {2, 5, 3}, {3, 2, 2}};
  // Frame 10 of 20 is halfway to the offset (10, 4). Paths 0 and 1 have covered half of it, (5,
  // 2); path 2 a quarter, 2.5 and 1, which lands on (5, 3); path 3 has not moved.
  for (const SCase& c : cases) {
    ASSERT_EQ(Start(5, 61, {20, c.path, 1, 1, 20, 0, 0, 0, 0, 10, 4}), 1);
    Record(5).frame = 10;
    DrawOver(5, 0);
    EXPECT_EQ(Corner(), std::make_pair(c.x, c.y)) << c.path;
  }
}

TEST_F(LibrarySpecialMove, TakesTheOpacityOnlyFromLongerParameterLists) {
  std::vector<int32_t> params = {20, 0, 1, 1, 20, 0, 0, 0, 0, 0, 0, 50};
  ASSERT_EQ(Start(5, 61, params), 1);
  // Twelve entries end with the 50, yet it is ignored and the opacity stays 100. From 13 entries
  // on it counts.
  EXPECT_EQ(Record(5).area[11], 100);
  EXPECT_EQ(DrawAt(5, 3, 3, 3), Rgb(200, 100, 50));
  params.push_back(70);
  ASSERT_EQ(Start(5, 61, params), 1);
  EXPECT_EQ(Record(5).area[11], 50);
  EXPECT_EQ(Record(5).area[12], 50);  // the start repeats the end below 14 parameters
  EXPECT_EQ(DrawAt(5, 3, 3, 3), Rgb(100, 50, 25));
  params.push_back(3);
  ASSERT_EQ(Start(5, 61, params), 1);
  EXPECT_EQ(Record(5).area[12], 70);
  // The 3 is in the list but not used until its partner, the 6, makes the pair complete at 15
  // entries.
  EXPECT_EQ(Record(5).area[13], 1);
  params.push_back(6);
  ASSERT_EQ(Start(5, 61, params), 1);
  EXPECT_EQ(Record(5).area[13], 3);
  EXPECT_EQ(Record(5).area[14], 6);
}

TEST_F(LibrarySpecialMove, ZoomsAboutTheCentreAndAddsColour) {
  Paint(5, 0, 0, 8, 8, [](int32_t, int32_t) { return Rgb(200, 100, 50); }, [](int32_t, int32_t) { return 255; });
  std::vector<int32_t> params = {20, 0, 1, 1, 20, 0, 0, 0, 0, 0, 0, 100, 100, 1, 20, 0, 0, 0, 0, 1, 20, 0, 0, 50, 50};
  ASSERT_EQ(Start(5, 61, params), 1);
  DrawOver(5, 0);
  // Half size about the centre (4, 4) of the 8 x 8 picture covers 2 to 5 both ways.
  EXPECT_EQ(Corner(), std::make_pair(2, 2));
  EXPECT_EQ(At(5, 5), Rgb(200, 100, 50));
  EXPECT_EQ(At(6, 6), 0u);
  params.resize(37, 0);
  // Entries 23 and 24 already hold 50; these two were zeros from the resize and must match for a
  // steady half size.
  params[25] = params[26] = 50;
  params[31] = params[34] = 40;
  ASSERT_EQ(Start(5, 61, params), 1);
  DrawOver(5, 0);
  // Red alone rises, 200 + 40 = 240.
  EXPECT_EQ(At(3, 3), Rgb(240, 100, 50));
  EXPECT_EQ(At(6, 6), 0u);
  // Without zoom the colour add covers the whole picture.
  params[23] = params[24] = params[25] = params[26] = 100;
  ASSERT_EQ(Start(5, 61, params), 1);
  DrawOver(5, 0);
  EXPECT_EQ(At(7, 7), Rgb(240, 100, 50));
}

TEST_F(LibrarySpecialMove, KeepsEachPartsSubFrame) {
  struct SCase {
    int32_t loops, expected;
  } cases[] = {{1, 2}, {0, 4}};
  for (const SCase& c : cases) {
    ASSERT_EQ(Start(5, 61, {20, 0, 1, c.loops, 4}), 1);
    Record(5).frame = 6;
    DrawOver(5, 0);
    // Frame 6 in a part of 4 frames wraps to 6 - 4 = 2 when looping and is held at 4 otherwise.
    // The four words must agree.
    for (int32_t word : {17, 18, 62, 63}) EXPECT_EQ(Record(5).area[word], c.expected) << c.loops << " " << word;
  }
}

}  // namespace
}  // namespace tsumugi
