// The weather effects: sprite-sheet snow (14, 57), falling petals (12), rain
// streaks (13) and the tiled rain planes (56, 102). Sheets are written into a
// temporary game folder as marker sheets: each sprite square is transparent
// except its top-left pixel, whose colour names the sprite, so a drawn flake or
// petal shows as one pixel at its screen position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/FixedTexts.h"
#include "base/SystemRandom.h"
#include "effects/collection/CEffectFlower.h"
#include "effects/collection/CEffectRain.h"
#include "effects/collection/CEffectRain2.h"
#include "effects/collection/CEffectRain4.h"
#include "effects/collection/CEffectSnow.h"
#include "graphics/PicturePacks.h"
#include "graphics/PictureSettings.h"
#include "graphics/ScreenPixels.h"
#include "graphics/fills/CLine.h"
#include "lib/DwqWriter.h"
#include "support/TempGameFolder.h"
#include "unit/effects/library_screen_support.h"

namespace tsumugi {
namespace {

using testing::Rgb;
using testing::SScreenCase;

// The class sits in red and the variant in green: classes 0 to 5 give 1 to 201 and variants 0 to 3
// give 1 to 181, so each value fits its byte and no two sprites share a colour.
uint32_t SnowMarker(int32_t c, int32_t v) { return Rgb(1 + c * 40, 1 + v * 60, 7); }
// Red stays at 200, a value SnowMarker's steps of 40 from 1 do not reach, so a petal pixel cannot
// be mistaken for a snow pixel.
uint32_t PetalMarker(int32_t k, int32_t c) { return Rgb(200, 1 + k * 40, 1 + c * 30); }

// The source pixel a nearest-neighbour put of a side of n pixels to t takes for
// pixel i: a 16.16 step of the floor of n / t.
int32_t Sample(int32_t i, int32_t n, int32_t t) {
  // The step is floored before it is multiplied, which differs from i * n / t. With n = 8 and t =
  // 40 the step is 13107, so pixel 5 gives 65535 >> 16 = 0, where the plain division would give 1.
  return static_cast<int32_t>((int64_t{i} * ((int64_t{n} << 16) / t)) >> 16);
}

// The generator state after n draws from state s.
uint32_t After(uint32_t s, int n) {
  // A local generator does the counting, so working out the expected state leaves the shared
  // SystemRandom untouched.
  CSystemRandom r;
  r.Seed(s);
  for (int i = 0; i < n; ++i) r.Next();
  return r.State();
}

// Owns the temporary game folder and keeps the picture packs open for the life of a test. A
// derived fixture stores its sheets first and then calls Rebuild, because an effect can only load
// a sheet that is there when it is constructed.
class WeatherFixture : public testing::CScreenEffectFixture {
 protected:
  explicit WeatherFixture(int32_t w = 32, int32_t h = 24) : CScreenEffectFixture(w, h) { OpenPicturePacks(); }
  ~WeatherFixture() override {
    // The manager goes first, while the packs are still open. Left to the base class, it would be
    // destroyed only after ReleasePicturePacks.
    manager_.reset();
    ReleasePicturePacks();
  }

  // The ASSERT returns from this helper only, so after a failed build the calling test runs on
  // without the sheet.
  void Store(const std::string& path, const tools::SDwqPicture& p) {
    std::string error;
    const std::vector<uint8_t> bytes = tools::BuildDwq(p, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    folder_.Write(path, bytes);
  }
  // A masked marker sheet: w x h, squares of side size(row) at x = size x column.
  template <class Size, class Colour>
  tools::SDwqPicture MarkerSheet(int32_t w, int32_t h, int32_t rows, int32_t columns, const int32_t* top,
                                 Size size, Colour colour) {
    tools::SDwqPicture p;
    p.kind = '2';
    p.width = w;
    p.height = h;
    // The colour under the transparent mask is a light grey that no marker uses, so a draw that
    // ignored the mask would show up in the screen comparisons.
    p.pixels.assign(size_t(w) * h, Rgb(250, 250, 250));
    p.mask.assign(size_t(w) * h, 0);
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        // Columns are as wide as their own row's sprites, not as the sheet's widest. Petal row 1,
        // column 3 has top 32 and side 16, so its marker lies at 32 * 160 + 16 * 3 = 5168, which
        // is pixel (48, 32).
        const size_t at = size_t(top[r]) * w + size(r) * c;
        p.pixels[at] = colour(r, c);
        p.mask[at] = 255;
      }
    }
    return p;
  }
  void StoreSheets() {
    // Each top is the sum of the row heights above it: 64, 48, 32, 24 and 16, with 8 left before
    // the sheet's end at 192. The tops have to agree with CEffectSnow::SpriteSize.
    static constexpr int32_t kSnowRows[] = {0, 64, 112, 144, 168, 184};
    static constexpr int32_t kPetalRows[] = {0, 32, 48};
    Store("dwq/sys/ta_eff_snow.dwq", MarkerSheet(256, 192, 6, 4, kSnowRows, CEffectSnow::SpriteSize, SnowMarker));
    Store("dwq/sys/ta_eff_saku.dwq",
          MarkerSheet(160, 56, 3, 5, kPetalRows, [](int32_t k) { return 32 >> k; }, PetalMarker));
  }
  // A new manager, built after the sheets are in the folder.
  void Rebuild() {
    // Without this reset the new manager would be constructed while the old one still existed,
    // since the assignment below destroys the old one last.
    manager_.reset();
    manager_ = std::make_unique<CAllEffect>();
  }
  void NextFrame() {
    manager_->NewFrame();
    DrawFrame();
  }
  template <class T>
  T& Effect() {
    // The cast is unchecked and holds only as long as the effect registered under T::kNumber
    // really is a T.
    return *static_cast<T*>(manager_->GetEffect(T::kNumber));
  }
  // A layer without a picture running an effect (the screen stays black below it).
  int Bare(int32_t layer, int32_t number, std::vector<int32_t> params) {
    Record(layer).active = 1;
    Record(layer).picture = -1;
    return Start(layer, number, params);
  }

  testing::CTempGameFolder folder_;
};

// ---------------------------------------------------------------- snow ----

class WeatherEffects : public WeatherFixture {
 protected:
  WeatherEffects() : WeatherFixture(160, 120) {
    StoreSheets();
    Rebuild();
    manager_->ResetAll();
  }
  // The screen a layer's share of the snow should show: one marker pixel per
  // drawn flake on screen, later flakes over earlier ones.
  void ExpectSnow(std::vector<uint32_t>& out, const CEffectSnow& snow, int32_t first, int32_t last) {
    for (int32_t i = 0; i < snow.LiveCount(); ++i) {
      const CEffectSnow::SFlake& f = snow.Flake(i);
      if (f.sizeClass < first || f.sizeClass > last) continue;
      // Only the marker pixel counts. A sprite that hangs over the left or top edge has its marker
      // off screen and its visible part is transparent, so nothing is expected from it.
      if (f.screenX < 0 || f.screenY < 0 || f.screenX >= screen_.Width() || f.screenY >= screen_.Height()) continue;
      out[size_t(f.screenY) * screen_.Width() + f.screenX] = SnowMarker(f.sizeClass, f.variant);
    }
  }
};

TEST_F(WeatherEffects, SnowSpawnsEveryFlakeWithNineDrawsInOrder) {
  CEffectSnow& snow = Effect<CEffectSnow>();
  ASSERT_TRUE(snow.Loaded());
  EXPECT_EQ(snow.LiveCount(), 100);
  Seed(4321);
  ASSERT_EQ(Bare(6, 14, {}), 1);
  // 100 flakes at nine draws each make 900. An extra or missing draw would shift every later
  // random value, so the exact state is compared.
  EXPECT_EQ(SystemRandom().State(), After(4321, 900));
  // With an empty parameter list the record gets a total of 20 and the full class range 0 to 5.
  EXPECT_EQ(Record(6).total, 20);
  EXPECT_EQ(Record(6).area[1], 0);
  EXPECT_EQ(Record(6).area[2], 5);

  // Flake 0 from the first nine values: class, variant, x (two), y (two), vx, vy, length.
  CSystemRandom r;
  r.Seed(4321);
  int v[9];
  for (int& x : v) x = r.Next();
  const int pick = v[0] % 25600;
  // The limits split 25600 values into 1, 9, 1990, 4000, 8000 and 11600 for classes 0 to 5, so the
  // large sprites are rare and the small ones common.
  const int cls = pick == 0 ? 0 : pick < 10 ? 1 : pick < 2000 ? 2 : pick < 6000 ? 3 : pick < 14000 ? 4 : 5;
  const int size = CEffectSnow::SpriteSize(cls);
  const CEffectSnow::SFlake& f = snow.Flake(0);
  EXPECT_EQ(f.sizeClass, cls);
  EXPECT_EQ(f.variant, v[1] % 4);
  // Two draws are joined because the range of 6400 is then scaled by 64 / size, giving small
  // flakes a wider world. For a side of 16 the top value 6399 becomes 25596, and 25596 * 16 / 2560
  // is screen column 159, so each class covers just the screen width.
  EXPECT_EQ(f.worldX, ((v[2] % 16) * 32768 + v[3]) % (160 * 40) * 64 / size);
  EXPECT_EQ(f.worldY, ((v[4] % 16) * 32768 + v[5]) % (120 * 40) * 64 / size);
  EXPECT_EQ(f.velocityX, v[6] % 300 - 150);
  EXPECT_EQ(f.velocityY, v[7] % 200 + 500);
  EXPECT_EQ(f.swayLength, v[8] % 10 + 20);
  EXPECT_EQ(f.screenX, f.worldX * size / 2560);

  // The sway tables: the change of 1000 cos per step, a period sums to about 0.
  for (int32_t L = 20; L < 30; ++L) {
    int32_t sum = 0;
    for (int32_t k = 0; k < L; ++k) sum += snow.Sway(L, k);
    // The cosine differences cancel over a whole period, but each table entry is rounded to an
    // integer. The bound L allows for the rounding error that the L entries can add up to.
    EXPECT_LE(std::abs(sum), L) << L;
  }
  // Adding 0.5 and then truncating toward zero is not symmetric for negative values: here -48.94 +
  // 0.5 = -48.44 becomes -48, not -49.
  EXPECT_EQ(snow.Sway(20, 0), static_cast<int32_t>((std::cos(6.28318 / 20) - 1.0) * 1000 + 0.5));
}

TEST_F(WeatherEffects, SnowOnTwoLayersStepsOnceAndShowsEachFlakeOnce) {
  CEffectSnow& snow = Effect<CEffectSnow>();
  Seed(77);
  ASSERT_EQ(Bare(6, 14, {999, 3, 5}), 1);
  ASSERT_EQ(Bare(7, 14, {999, 0, 2}), 1);
  std::vector<CEffectSnow::SFlake> before;
  // The copy is taken after both starts, so it holds the flakes as they stand just before the
  // single frame under test.
  for (int32_t i = 0; i < 100; ++i) before.push_back(snow.Flake(i));
  NextFrame();
  int moved = 0;
  for (int32_t i = 0; i < 100; ++i) {
    // A respawned flake was set to -1000 instead of being moved by its velocity, so the sum below
    // does not hold for it.
    if (snow.Flake(i).worldY == -1000) continue;  // respawned at the top
    EXPECT_EQ(snow.Flake(i).worldY, before[i].worldY + before[i].velocityY) << i;
    ++moved;
  }
  // Keeps the skip above from hollowing out the test: more than 90 flakes must really have been
  // compared.
  EXPECT_GT(moved, 90);
  // Layer 6 draws classes 3-5, layer 7 over it classes 0-2: every flake once.
  std::vector<uint32_t> expected(size_t(160) * 120, 0);
  // The order matters where flakes overlap: layer 7 lies over layer 6, so its classes are written
  // last.
  ExpectSnow(expected, snow, 3, 5);
  ExpectSnow(expected, snow, 0, 2);
  EXPECT_EQ(screen_.Visible(), expected);
  // Classes 3-5 alone on layer 6.
  DrawOver(6, 0);
  std::vector<uint32_t> small(size_t(160) * 120, 0);
  ExpectSnow(small, snow, 3, 5);
  EXPECT_EQ(screen_.Visible(), small);
  // Shows that layer 7 contributed pixels of its own. If this seed gave no visible flake of
  // classes 0 to 2, the two-layer comparison would prove nothing.
  EXPECT_NE(small, expected);
}

TEST_F(WeatherEffects, SnowRangesAndItsTwin) {
  CEffectSnow& snow = Effect<CEffectSnow>();
  CEffectSnow& twin = Effect<CEffectSnow2>();
  ASSERT_TRUE(twin.Loaded());
  // p1 above p2 draws nothing; -1 stands for classes 0 and 5.
  ASSERT_EQ(Bare(6, 14, {999, 4, 2}), 1);
  NextFrame();
  EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(size_t(160) * 120, 0));
  ASSERT_EQ(Bare(6, 14, {999, -1, -1}), 1);
  NextFrame();
  std::vector<uint32_t> all(size_t(160) * 120, 0);
  ExpectSnow(all, snow, 0, 5);
  EXPECT_EQ(screen_.Visible(), all);

  // 57 keeps its own flakes: starting and stepping it leaves 14's alone.
  std::vector<int32_t> ys;
  for (int32_t i = 0; i < 100; ++i) ys.push_back(snow.Flake(i).worldY);
  // With layer 6 off, effect 14 neither draws nor steps, so a change in its flakes could only come
  // from 57 and the screen holds the twin's flakes alone.
  Record(6).active = 0;
  ASSERT_EQ(Bare(8, 57, {999}), 1);
  EXPECT_EQ(Record(8).effect, 57);
  NextFrame();
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(snow.Flake(i).worldY, ys[i]);
  std::vector<uint32_t> own(size_t(160) * 120, 0);
  for (int32_t i = 0; i < 100; ++i) {
    const CEffectSnow::SFlake& f = twin.Flake(i);
    if (f.screenX >= 0 && f.screenY >= 0 && f.screenX < 160 && f.screenY < 120)
      own[size_t(f.screenY) * 160 + f.screenX] = SnowMarker(f.sizeClass, f.variant);
  }
  EXPECT_EQ(screen_.Visible(), own);
}

TEST_F(WeatherEffects, SnowRespawnsAboveTheTopAndKeepsFallingAfterItsTotal) {
  CEffectSnow& snow = Effect<CEffectSnow>();
  Seed(5);
  ASSERT_EQ(Bare(6, 14, {3}), 1);
  bool respawned = false;
  // The loop is long enough for flakes to cross. At a side of 8 the world is 4800 * 64 / 8 = 38400
  // high, and the slowest spawn speed of 500 covers that in 77 frames.
  for (int frame = 0; frame < 80; ++frame) {
    NextFrame();
    manager_->Advance(1);
    for (int32_t i = 0; i < 100; ++i) {
      const CEffectSnow::SFlake& f = snow.Flake(i);
      if (f.worldY != -1000) continue;
      respawned = true;
      EXPECT_EQ(f.swayStep, 0);
      // The same start height gives a different screen row for each class: -25 for a side of 64,
      // but -6 for a side of 16, because the division truncates toward zero.
      EXPECT_EQ(f.screenY, -1000 * CEffectSnow::SpriteSize(f.sizeClass) / 2560);
      EXPECT_GE(f.screenX, 0);
      EXPECT_LT(f.screenX, 160);
    }
  }
  EXPECT_TRUE(respawned);
  // Past the total of 3 the layer is still active and the flakes still move.
  EXPECT_EQ(Record(6).frame, 3);
  EXPECT_EQ(Record(6).active, 1);
  // Snow returns 0 here, while the petals, rain and plane effects return 1 from End.
  EXPECT_EQ(snow.End(Record(6), 6), 0);
  const int32_t y = snow.Flake(0).worldY;
  NextFrame();
  EXPECT_NE(snow.Flake(0).worldY, y);
}

TEST_F(WeatherEffects, SnowRestoreKeepsParametersAndRespawns) {
  ASSERT_EQ(Bare(6, 14, {40, 2, 4}), 1);
  // A frame other than 0 is set by hand, so that the reset to 0 by RestoreAll can be seen.
  Record(6).frame = 17;
  // Seeding comes after Bare, whose own start also draws 900 values; only the draws of the restore
  // are to be counted.
  Seed(11);
  manager_->RestoreAll();
  EXPECT_EQ(SystemRandom().State(), After(11, 900));
  EXPECT_EQ(Record(6).frame, 0);
  EXPECT_EQ(Record(6).total, 40);
  EXPECT_EQ(Record(6).area[1], 2);
  EXPECT_EQ(Record(6).area[2], 4);
  EXPECT_EQ(Record(6).effect, 14);
}

TEST_F(WeatherEffects, SnowFromThePaletteSheetSkipsItsKey) {
  // Only the 256-colour sheet: index 0 (the key, at pixel 0) everywhere but one
  // marker one pixel into each sprite.
  std::remove((folder_.Path() + "/dwq/sys/ta_eff_snow.dwq").c_str());
  tools::SDwqPicture p;
  p.kind = '1';
  p.width = 256;
  p.height = 192;
  p.indices.assign(256 * 192, 0);
  p.palette.assign(256, 0);
  // Index 0 gets a visible grey, so a key pixel drawn by mistake would spoil the comparison with a
  // black background.
  p.palette[0] = Rgb(250, 250, 250);
  p.palette[1] = Rgb(9, 99, 199);
  static constexpr int32_t kRows[] = {0, 64, 112, 144, 168, 184};
  for (int32_t c = 0; c < 6; ++c)
    for (int32_t v = 0; v < 4; ++v) p.indices[size_t(kRows[c] + 1) * 256 + CEffectSnow::SpriteSize(c) * v + 1] = 1;
  Store("dwq/sys/eff_snow.dwq", p);
  // A separate effect is built here because the manager's own one was constructed while the
  // true-colour sheet was still in the folder.
  CEffectSnow snow(manager_.get());
  ASSERT_TRUE(snow.Loaded());
  manager_->ResetAll();
  CLayerRecord& record = Record(6);
  ASSERT_EQ(snow.Start(record, 0, nullptr, 6), 1);
  screen_.Fill(0);
  snow.Print(record, 6);
  std::vector<uint32_t> expected(size_t(160) * 120, 0);
  for (int32_t i = 0; i < 100; ++i) {
    const CEffectSnow::SFlake& f = snow.Flake(i);
    // The marker is one pixel in from the sprite's corner, so the limits move by one: a flake at
    // -1 shows its marker in column 0, and one at 159 has it just outside. All markers share one
    // colour, so overlaps need no order.
    if (f.screenX >= -1 && f.screenY >= -1 && f.screenX < 159 && f.screenY < 119)
      expected[size_t(f.screenY + 1) * 160 + f.screenX + 1] = Rgb(9, 99, 199);
  }
  EXPECT_EQ(screen_.Visible(), expected);
}

TEST_F(WeatherEffects, MissingSheetsLeaveTheEffectsInertWithOneBoxEach) {
  std::remove((folder_.Path() + "/dwq/sys/ta_eff_snow.dwq").c_str());
  std::remove((folder_.Path() + "/dwq/sys/ta_eff_saku.dwq").c_str());
  folder_.host.messageBoxes.Clear();
  // The flag is on only around the two constructors, whose order also fixes the order of the boxes
  // checked below.
  SetLoadErrorPrintFlag(1);
  CEffectSnow snow(manager_.get());
  CEffectFlower flower(manager_.get());
  SetLoadErrorPrintFlag(0);
  EXPECT_EQ(LoadErrorPrintFlag(), 0);
  const auto& shown = folder_.host.messageBoxes.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, FixedText(EFixedText::kSnowSheetMissing));
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_EQ(shown[1].text, FixedText(EFixedText::kPetalSheetMissing));
  EXPECT_FALSE(snow.Loaded());
  EXPECT_FALSE(flower.Loaded());
  // Without the box switched on nothing is shown.
  folder_.host.messageBoxes.Clear();
  CEffectSnow quiet(manager_.get());
  EXPECT_TRUE(folder_.host.messageBoxes.Shown().empty());
  // Start still succeeds; nothing is drawn and no draw is made.
  manager_->ResetAll();
  // Reset runs before the seeding, so any draws it makes cannot affect the state check after
  // Start.
  flower.Reset(0, -1);
  Seed(3);
  ASSERT_EQ(snow.Start(Record(6), 0, nullptr, 6), 1);
  EXPECT_EQ(SystemRandom().State(), 3u);
  screen_.Fill(0);
  snow.Print(Record(6), 6);
  flower.Start(Record(7), 0, nullptr, 7);
  flower.Print(Record(7), 7);
  EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(size_t(160) * 120, 0));
}

// -------------------------------------------------------------- petals ----

TEST_F(WeatherEffects, PetalsAreBuiltByResetAndSelectedPerLayer) {
  CEffectFlower& flower = Effect<CEffectFlower>();
  ASSERT_TRUE(flower.Loaded());
  Seed(21);
  flower.Reset(0, -1);
  // 200 petals at seven draws each make 1400.
  EXPECT_EQ(SystemRandom().State(), After(21, 1400));
  // The class depends on the index alone: 50 petals of class 2, then 35 of class 1, then 115 of
  // class 0. A limit on the petal count therefore cuts the large petals first.
  for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(flower.Petal(i).sizeClass, i < 50 ? 2 : i < 85 ? 1 : 0) << i;
  EXPECT_EQ(flower.Down(32, 0), -240);
  for (int32_t L = 30; L < 40; ++L) {
    int32_t sum = 0;
    for (int32_t k = 0; k < L; ++k) sum += flower.Across(L, k);
    EXPECT_LE(std::abs(sum), L) << L;
  }

  // The expected petal counts by size: small is class 2 with side 8, medium is class 1 with side
  // 16 and large is class 0 with side 32.
  struct SCase {
    std::vector<int32_t> params;
    int32_t small, medium, large;
  };
  // The default count is 100, so 50 small and 35 medium petals leave 15 large ones. A count of 200
  // gives 115 large, 999 is cut to 200, -5 acts as 0, and the range 2 to 0 matches no class.
  const SCase cases[] = {
      {{}, 50, 35, 15},          {{20, 0, 2, 200}, 50, 35, 115}, {{20, 0, 2, 0}, 0, 0, 0},
      {{20, 0, 2, -5}, 0, 0, 0}, {{20, 0, 2, 999}, 50, 35, 115}, {{20, 1, 1}, 0, 35, 0},
      {{20, 2, 0}, 0, 0, 0},
  };
  for (const SCase& c : cases) {
    manager_->ResetAll();
    ASSERT_EQ(Bare(6, 12, c.params), 1);
    // The total is 99999 in every case, even where the first parameter is 20.
    EXPECT_EQ(Record(6).total, 99999);
    NextFrame();
    std::vector<uint32_t> expected(size_t(160) * 120, 0);
    int32_t counts[3] = {};
    const int32_t shown = std::clamp(Record(6).area[3], 0, 200);
    for (int32_t i = 0; i < shown; ++i) {
      const CEffectFlower::SPetal& p = flower.Petal(i);
      if (p.sizeClass < Record(6).area[1] || p.sizeClass > Record(6).area[2]) continue;
      ++counts[p.sizeClass];
      if (p.screenX >= 0 && p.screenY >= 0 && p.screenX < 160 && p.screenY < 120)
        expected[size_t(p.screenY) * 160 + p.screenX] = PetalMarker(p.sizeClass, p.column);
    }
    EXPECT_EQ(counts[2], c.small);
    EXPECT_EQ(counts[1], c.medium);
    EXPECT_EQ(counts[0], c.large);
    EXPECT_EQ(screen_.Visible(), expected) << c.params.size();
  }
}

TEST_F(WeatherEffects, PetalsTumbleAndAreNotMovedByAnotherStart) {
  CEffectFlower& flower = Effect<CEffectFlower>();
  for (int32_t L = 30; L < 40; ++L) {
    std::vector<int32_t> run;
    for (int32_t s = 0; s < L; ++s) {
      // A cycle goes up through columns 0 to 4 and back down to 1. It stops at 1 because the next
      // cycle starts with 0, which would otherwise show twice in a row.
      const int32_t c = CEffectFlower::ColumnAt(s, L);
      if (run.empty() || run.back() != c) run.push_back(c);
    }
    EXPECT_EQ(run, (std::vector<int32_t>{0, 1, 2, 3, 4, 3, 2, 1})) << L;
  }
  ASSERT_EQ(Bare(6, 12, {}), 1);
  for (int i = 0; i < 5; ++i) NextFrame();
  for (int32_t i = 0; i < 200; ++i) {
    const CEffectFlower::SPetal& p = flower.Petal(i);
    EXPECT_EQ(p.column, CEffectFlower::ColumnAt(p.flutterStep, p.flutterLength));
  }
  std::vector<int32_t> xs;
  for (int32_t i = 0; i < 200; ++i) xs.push_back(flower.Petal(i).worldX);
  Seed(8);
  ASSERT_EQ(Bare(7, 12, {20, 0, 0, 200}), 1);
  // The petals are shared by the layers and built by Reset, so starting a second layer makes no
  // draw and the first layer's petals do not jump.
  EXPECT_EQ(SystemRandom().State(), 8u);
  // Unlike the snow, which spawns anew on a restore, the petals keep their positions.
  manager_->RestoreAll();
  for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(flower.Petal(i).worldX, xs[i]);
  EXPECT_EQ(flower.End(Record(6), 6), 1);
}

// ---------------------------------------------------------------- rain ----

TEST_F(WeatherEffects, RainClampsItsParametersAndSpreadsTheDrops) {
  CEffectRain& rain = Effect<CEffectRain>();
  Seed(9);
  ASSERT_EQ(Bare(6, 13, {}), 1);
  EXPECT_EQ(SystemRandom().State(), After(9, 600));  // five draws per spawn, one spread
  EXPECT_EQ(rain.DropCount(), 100);
  EXPECT_EQ(Record(6).area[6], 255);
  EXPECT_EQ(Record(6).area[7], 255);
  // A count of 200 is cut to 150, and the zeros for speed and length are both raised to 1.
  ASSERT_EQ(Bare(6, 13, {20, 30, 200, 0, 0, 10, 20}), 1);
  EXPECT_EQ(rain.DropCount(), 150);
  EXPECT_EQ(Record(6).area[3], 1);
  EXPECT_EQ(Record(6).area[4], 1);
  EXPECT_EQ(Record(6).area[7], 20);  // blue defaults to green
  for (int32_t i = 0; i < 150; ++i) {
    EXPECT_EQ(rain.Drop(i).speed, 1);  // speed 0 is treated as 1
    EXPECT_EQ(rain.Drop(i).length, 1);
  }
  ASSERT_EQ(Bare(6, 13, {20, 0, -3}), 1);
  EXPECT_EQ(rain.DropCount(), 0);
  ASSERT_EQ(Bare(6, 13, {20, 0, 150}), 1);
  // The set is sorted, so its first and last elements are the smallest and largest slant. Both
  // ends of the range -8 to 7 must turn up among the 150 drops.
  std::set<int64_t> slants;
  for (int32_t i = 0; i < 150; ++i) {
    const CEffectRain::SDrop& d = rain.Drop(i);
    slants.insert(d.slope / 256);
    // Positions are in 256ths of a pixel, so drops start between 80 rows above the screen and its
    // last row.
    EXPECT_GE(d.y, -80 * 256);
    EXPECT_LT(d.y, 120 * 256);
  }
  EXPECT_EQ(*slants.begin(), -8);
  EXPECT_EQ(*slants.rbegin(), 7);
}

TEST_F(WeatherEffects, RainDrawsVisibleStreaksAndFallsTwiceOnTwoLayers) {
  CEffectRain& rain = Effect<CEffectRain>();
  Seed(12);
  ASSERT_EQ(Bare(6, 13, {999, 40, 150, 9, 30, 255, 0, 0}), 1);
  Seed(1);
  manager_->Print(0, 1);
  // Each drop: from its top end (x + 128) >> 8 to that plus slope x length >> 16,
  // skipped when it is below the screen or wholly above it.
  screen_.Fill(0);
  int drawn = 0, above = 0;
  for (int32_t i = 0; i < 150; ++i) {
    const CEffectRain::SDrop& d = rain.Drop(i);
    const int64_t top = d.y / 256;
    if (top + d.length < 0) ++above;
    if (top >= 120 || top + d.length < 0) continue;
    // Adding 128 rounds to the nearest pixel: x = 384, or 1.5 pixels, gives 512 >> 8 = 2.
    const int32_t x1 = static_cast<int32_t>((d.x + 128) >> 8);
    TheLine->Draw(x1, int32_t(top), x1 + int32_t((d.slope * d.length) >> 16), int32_t(top + d.length), 255, 0, 0);
    ++drawn;
  }
  const std::vector<uint32_t> expected = screen_.Visible();
  EXPECT_GT(drawn, 100);
  EXPECT_GT(above, 0);
  manager_->Print(0, 1);
  EXPECT_EQ(screen_.Visible(), expected);

  // Layers 6 and 7 both move the shared drops.
  ASSERT_EQ(Bare(7, 13, {999, 40, 150, 9, 30, 255, 0, 0}), 1);
  std::vector<CEffectRain::SDrop> before(150);
  // Copied after layer 7 has started, since a start may replace the shared drops and only the
  // movement by Calcu is to be measured.
  for (int32_t i = 0; i < 150; ++i) before[i] = rain.Drop(i);
  manager_->Calcu();
  int moved = 0;
  for (int32_t i = 0; i < 150; ++i) {
    const CEffectRain::SDrop& d = rain.Drop(i);
    // A drop that would reach row 120 within the two steps is placed anew, so its old position
    // says nothing about the new one.
    if (before[i].y + 2 * before[i].speed * 256 >= 120 * 256) continue;  // started again
    EXPECT_EQ(d.y, before[i].y + 2 * before[i].speed * 256) << i;
    // Each step truncates on its own, hence the doubling after the division. With slope 300 and
    // speed 9 a step is 2700 / 256 = 10, so two give 20, whereas 5400 / 256 would give 21.
    EXPECT_EQ(d.x, before[i].x + 2 * (before[i].slope * before[i].speed / 256)) << i;
    ++moved;
  }
  EXPECT_GT(moved, 50);
}

// ---------------------------------------------------------- rain planes ----

TEST_F(WeatherEffects, RainPlanesScrollSeamlessly) {
  // Every pixel of the 10 x 8 tile has its own colour, so a shift by even one pixel is noticed.
  const auto tile = [](int32_t x, int32_t y) { return Rgb(x * 20, y * 25, 99); };
  manager_->ResetAll();
  Paint(6, 0, 0, 10, 8, tile, [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(6, 56, {999, 5, 30, 1, 0, 0}), 1);
  const CEffectRain2& rain = Effect<CEffectRain2>();
  int64_t ox = -1, oy = -1;
  for (int frame = 0; frame < 6; ++frame) {
    NextFrame();
    const CEffectRain2::SPlane& plane = rain.Plane(6, 0);
    // The first frame only records the offsets. Later ones check the step in hundredths of a
    // pixel, wrapped at the tile size: 30 pixels down is 3000, and 3000 % 800 leaves 600, or 6
    // rows.
    if (frame > 0) {
      EXPECT_EQ(plane.offsetX, (ox + 500) % 1000);
      EXPECT_EQ(plane.offsetY, (oy + 3000) % 800);
    }
    ox = plane.offsetX;
    oy = plane.offsetY;
    bool seamless = true;
    // The offset is subtracted, so the index can be negative, and C++ keeps that sign in a
    // remainder. Adding the tile size before the second % corrects it: x = 0 with an offset of 5
    // gives -5, then 5.
    for (int32_t y = 0; y < 120 && seamless; ++y)
      for (int32_t x = 0; x < 160 && seamless; ++x)
        seamless = At(x, y) == tile(((x - ox / 100) % 10 + 10) % 10, ((y - oy / 100) % 8 + 8) % 8);
    EXPECT_TRUE(seamless) << frame;
  }
}

TEST_F(WeatherEffects, RainPlaneJitterStaysInItsBandAndNeverRises) {
  manager_->ResetAll();
  Solid(6, Rgb(1, 2, 3));
  Solid(20, Rgb(4, 5, 6));
  ASSERT_EQ(Start(6, 56, {999, 0, 1, 4, 3, 5, 50, 1}), 1);
  ASSERT_EQ(Start(20, 56, {999, 2, 40, 2, 0, 0, 50, 1}), 1);  // a layer past 15 has its own planes
  const CEffectRain2& rain = Effect<CEffectRain2>();
  // Plane 1 gets 50 percent of the jitter: 5 pixels are 500 hundredths, halved to 250.
  EXPECT_EQ(rain.Plane(6, 1).jitterY, 250);
  EXPECT_EQ(rain.Plane(6, 3).velocityX, 0);
  int64_t lowest = INT64_MAX;
  for (int frame = 0; frame < 200; ++frame) {
    manager_->Calcu();
    for (int32_t k = 0; k < 4; ++k) {
      const CEffectRain2::SPlane& plane = rain.Plane(6, k);
      // Speed 1 is 100 hundredths and the jitter of 5 adds up to 500, which sets the upper limit
      // of 600. The lower limit of 100 keeps each plane falling.
      EXPECT_GE(plane.velocityY, 100);
      EXPECT_LE(plane.velocityY, 600);
      EXPECT_GE(plane.velocityX, -300);
      EXPECT_LE(plane.velocityX, 300);
      lowest = std::min(lowest, plane.velocityY);
    }
    // Layer 20 has no jitter, so its speeds stay constant: 40 pixels for plane 0 and half of that
    // for plane 1.
    EXPECT_EQ(rain.Plane(20, 0).velocityY, 4000);
    EXPECT_EQ(rain.Plane(20, 1).velocityY, 2000);
  }
  // The limit must actually be reached within the 200 frames; otherwise the lower check above
  // could pass without it ever taking effect.
  EXPECT_EQ(lowest, 100);
}

TEST_F(WeatherEffects, DepthPlanesCycleScaleAndFade) {
  manager_->ResetAll();
  const auto tile = [](int32_t x, int32_t y) { return Rgb(x * 30, y * 40, 77); };
  Paint(6, 0, 0, 8, 6, tile, [](int32_t, int32_t) { return 255; });
  ASSERT_EQ(Start(6, 102, {999}), 1);
  const CEffectRain4& rain = Effect<CEffectRain4>();
  // Without a given centre the record takes the middle of the 160 x 120 screen.
  EXPECT_EQ(Record(6).area[5], 80);
  EXPECT_EQ(Record(6).area[6], 60);
  std::vector<int32_t> phases;
  for (int i = 0; i < 26; ++i) {
    manager_->Calcu();
    phases.push_back(rain.Phase(6));
  }
  // The phase falls by 20 a frame from 500 to 20, which takes 25 frames, and the 26th starts again
  // at 500.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(phases[i], 500 - 20 * i) << i;
  EXPECT_EQ(phases[25], 500);
  // Both results fit an offset of half the 480 between the depths 20 and 500: 20 + 240 = 260, and
  // 500 + 240 = 740 wraps by 480 to 260 as well.
  EXPECT_EQ(CEffectRain4::PlaneDepth(Record(6), 20, 1, 2), 260);
  EXPECT_EQ(CEffectRain4::PlaneDepth(Record(6), 500, 1, 2), 260);
  // The values fit a fade over 60 at each end of the depth range, in whole percent: 1 * 100 / 60
  // gives 1, 60 * 100 / 60 gives 100, and 30 short of 500 gives 50.
  EXPECT_EQ(CEffectRain4::PlaneOpacity(Record(6), 21), 1);
  EXPECT_EQ(CEffectRain4::PlaneOpacity(Record(6), 80), 100);
  EXPECT_EQ(CEffectRain4::PlaneOpacity(Record(6), 470), 50);

  // One opaque plane at depth 100 shows the picture at its size around the
  // centre; at depth 20 five times larger.
  for (const int32_t depth : {100, 20}) {
    manager_->ResetAll();
    Paint(6, 0, 0, 8, 6, tile, [](int32_t, int32_t) { return 255; });
    ASSERT_EQ(Start(6, 102, {999, 1, 500, 10, depth, 80, 60, 100, 0}), 1);
    NextFrame();
    ASSERT_EQ(rain.Phase(6), depth);
    // The 8 x 6 picture is centred on (80, 60), so half its scaled size is taken off. Depth 20
    // gives scale 5 and a corner at (60, 45).
    const int32_t scale = 100 / depth, x0 = 80 - 4 * scale, y0 = 60 - 3 * scale;
    bool match = true;
    for (int32_t y = 0; y < 120 && match; ++y)
      for (int32_t x = 0; x < 160 && match; ++x)
          {
        // Coordinates are wrapped into one scaled tile before sampling. At depth 20, x = 0 gives
        // -60, wrapped to 20, and Sample(20, 8, 40) is 262140 >> 16 = 3.
        match = At(x, y) == tile(Sample(((x - x0) % (8 * scale) + 8 * scale) % (8 * scale), 8, 8 * scale),
                                 Sample(((y - y0) % (6 * scale) + 6 * scale) % (6 * scale), 6, 6 * scale));
        // Reports the first wrong pixel itself; match then ends both loops, so one fault does not
        // flood the output.
        if (!match) ADD_FAILURE() << depth << " at " << x << "," << y << " got " << std::hex << At(x, y);
      }
  }
  // Reset clears one layer's phase, or every one.
  Effect<CEffectRain4>().Reset(0, 5);
  // The loop above ended with depth 20 on layer 6, and a reset of layer 5 must leave that phase
  // alone.
  EXPECT_EQ(rain.Phase(6), 20);
  Effect<CEffectRain4>().Reset(0, -1);
  EXPECT_EQ(rain.Phase(6), 0);
}

// ------------------------------------------------- records and the sweep ----

class WeatherSweep : public WeatherFixture {
 protected:
  WeatherSweep() {
    StoreSheets();
    Rebuild();
  }
};

TEST_F(WeatherSweep, RecordsSurviveASaveAndLoad) {
  CheckRecords({{14, {999, 0, 5}, SScreenCase::kReactivates},
                {57, {999, 2, 3}, SScreenCase::kReactivates},
                {12, {20, 0, 2, 150}, SScreenCase::kSameFrame},
                {13, {999, 20, 80, 4, 9}, SScreenCase::kReactivates},
                {56, {999, 2, 3, 3, 1, 1, 60, 2}, SScreenCase::kReactivates},
                {102, {999, 3, 300, 20, -15, 10, 10, 20, 50}, SScreenCase::kRestarts}},
               13);
  // What the record keeps after the adjustments.
  Scene();
  ASSERT_EQ(Start(13, 56, {30, 1, 2, 9, 0, 0, 50, -4}), 1);
  // Nine planes are cut to 4, and the last parameter of -4 is raised to 1.
  EXPECT_EQ(Record(13).area[3], 4);
  EXPECT_EQ(Record(13).area[7], 1);
  ASSERT_EQ(Start(13, 102, {30, 2, 5, 900, 4, -9, 99}), 1);
  // The second and third parameters are adjusted together: 5 is raised to 10, and 900 is then cut
  // to 9, one below it.
  EXPECT_EQ(Record(13).area[2], 10);
  EXPECT_EQ(Record(13).area[3], 9);
  // The centre is held on the screen: -9 becomes column 0 and 99 becomes 23, the last of the 24
  // rows.
  EXPECT_EQ(Record(13).area[5], 0);
  EXPECT_EQ(Record(13).area[6], 23);
  for (int32_t n : {13, 56, 102, 12}) EXPECT_EQ(manager_->GetEffect(n)->End(Record(13), 13), 1) << n;
  for (int32_t n : {56, 102}) EXPECT_EQ(manager_->GetEffect(n)->IsPicturePrint(Record(13), 13), 0) << n;
}

TEST_F(WeatherSweep, WildParametersRunCleanly) {
  CheckSweep({{14, {}}, {57, {}}, {12, {}}, {13, {}}, {56, {}}, {102, {}}});
}

}  // namespace
}  // namespace tsumugi
