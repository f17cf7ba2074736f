// The mask wipes: effect 60 (the mask's brightness as a per-channel
// threshold) and effect 101 (the mask's colours as a displacement map).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "effects/SavedScreen.h"
#include "unit/effects/wipe_layer_support.h"

namespace tsumugi {
namespace {

using namespace wipetest;

constexpr uint32_t kBlack = 0, kWhite = 0x00FFFFFFu;
constexpr int32_t kMaskValues[9] = {0, 64, 96, 97, 127, 128, 129, 160, 255};

class WipeMask : public CWipeLayers {
 protected:
  // Layer n holds a grey mask whose column x has value values[x % count].
  void ShowMask(int32_t n, const int32_t* values, int32_t count, int32_t w = 32, int32_t x = 0) {
    auto m = std::make_unique<CPicture>(w, 16, 0, 0);
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t i = 0; i < w; ++i) m->WritePixels32()[y * w + i] = static_cast<uint32_t>(values[i % count]) * 0x010101u;
    Show(n, *m, x, 0);
  }
  static uint32_t Grey(uint32_t v) { return v * 0x010101u; }
};

// FROM black and TO white, so a pixel's value is (255 x its TO weight) >> 8.
TEST_F(WipeMask, ThresholdWeightsPerSteepness) {
  struct SCase {
    const char* what;
    int32_t steepness, frame;
    int32_t expected[9];  // per mask value of kMaskValues
  } cases[] = {
      // Half way with s = 1: the weight is the mask value; 255 gives TO at 255/256.
      {"s 1", 1, 1, {0, 63, 95, 96, 126, 127, 128, 159, 254}},
      // s = 4: T = -384; mask values up to 96 stay FROM, 160 and above are TO.
      {"s 4", 4, 1, {0, 0, 0, 3, 123, 127, 131, 254, 254}},
      // Steepness past 127 keeps its exact edge in wide arithmetic.
      {"s 200", 200, 1, {0, 0, 0, 0, 0, 127, 254, 254, 254}},
      {"s INT_MAX", INT_MAX, 1, {0, 0, 0, 0, 0, 127, 254, 254, 254}},
      // No steepness, or a negative one: a plain cross-fade.
      {"s 0", 0, 1, {127, 127, 127, 127, 127, 127, 127, 127, 127}},
      {"s -5", -5, 1, {127, 127, 127, 127, 127, 127, 127, 127, 127}},
      // The ends: FROM alone; TO with 1/256 of FROM (the full redraw after End shows TO).
      {"start", 4, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"end", 4, 2, {254, 254, 254, 254, 254, 254, 254, 254, 254}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShowPlain(5, kBlack);
    ShowPlain(13, kWhite);
    ShowMask(20, kMaskValues, 9);
    ASSERT_EQ(StartOn(*maskWipe_, 5, {2, 13, 20, c.steepness}), 1);
    PrintAt(*maskWipe_, 5, c.frame);
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(screen_.At(i, 3), Grey(c.expected[i])) << "mask " << kMaskValues[i];
  }
}

TEST_F(WipeMask, ThresholdChannelByChannel) {
  ShowPlain(5, kBlack);
  ShowPlain(13, kWhite);
  Show(20, *PlainPicture(32, 16, 0x00FF8000u));  // red 255, green 128, blue 0
  ASSERT_EQ(StartOn(*maskWipe_, 5, {2, 13, 20}), 1);
  PrintAt(*maskWipe_, 5, 1);
  EXPECT_EQ(screen_.At(0, 0), 0x00FE7F00u);
}

// Each layer is read from the point standing on the screen's corner.
TEST_F(WipeMask, LayerDestinationsGiveTheOffsets) {
  ShowCoded(5, kFromTag, -2, -1, 40, 20);
  ShowPlain(13, kWhite);
  const int32_t zero = 0;
  ShowMask(20, &zero, 1);
  ASSERT_EQ(StartOn(*maskWipe_, 5, {2, 13, 20}), 1);
  PrintAt(*maskWipe_, 5, 1);  // a mask of 0 keeps FROM exactly
  EXPECT_TRUE(Shows(kFromTag, 2, 1));

  ShowPlain(5, kBlack);
  int32_t ramp[40];
  for (int32_t i = 0; i < 40; ++i) ramp[i] = 4 * i;
  ShowMask(20, ramp, 40, 40, -3);
  PrintAt(*maskWipe_, 5, 1);
  EXPECT_EQ(screen_.At(0, 0), Grey(255 * 12 >> 8));  // mask column 3
  EXPECT_EQ(screen_.At(31, 9), Grey(255 * 136 >> 8));
}

TEST_F(WipeMask, SavedScreenSidesAndRefusals) {
  ShowPlain(5, kBlack);
  ShowPlain(13, kWhite);
  const int32_t zero = 0;
  ShowMask(20, &zero, 1);
  screen_.Fill(0x00404040u);
  SaveScreen();
  ASSERT_EQ(StartOn(*maskWipe_, 5, {2, 13, 20, 1, 0, 0, 1}), 1);  // FROM: the saved screen
  PrintAt(*maskWipe_, 5, 1);
  EXPECT_EQ(screen_.At(4, 4), 0x00404040u);
  ASSERT_EQ(StartOn(*maskWipe_, 5, {2, 13, 20, 1, 0, 0, 0, 1}), 1);  // TO: the saved screen
  PrintAt(*maskWipe_, 5, 2);
  EXPECT_EQ(screen_.At(4, 4), Grey(0x40 * 255 >> 8));

  CLayerRecord& r = Record(5);
  const CLayerRecord before = r;
  EXPECT_EQ(StartOn(*maskWipe_, 5, {2, 13}), 0);
  EXPECT_EQ(StartOn(*moveMaskWipe_, 5, {2, 13}), 0);
  EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);

  for (const std::vector<int32_t>& p : {std::vector<int32_t>{2, 13, -1}, {2, 14, 20}, {2, 13, 15}}) {
    ASSERT_EQ(StartOn(*maskWipe_, 5, p), 1);
    PrintAt(*maskWipe_, 5, 1);
    EXPECT_TRUE(Untouched());
    ASSERT_EQ(StartOn(*moveMaskWipe_, 5, p), 1);
    PrintAt(*moveMaskWipe_, 5, 1);
    EXPECT_TRUE(Untouched());
  }

  for (CCommonEffect* e :
       {static_cast<CCommonEffect*>(maskWipe_.get()), static_cast<CCommonEffect*>(moveMaskWipe_.get())}) {
    ASSERT_EQ(StartOn(*e, 5, {7, 13, 20}), 1);
    EXPECT_EQ(r.total, 7);
    EXPECT_EQ(e->IsPicturePrint(r, 5), 0);
    EXPECT_EQ(e->IsMoving(r, 5), 1);
    r.frame = 3;
    EXPECT_EQ(e->End(r, 5), 1);
    EXPECT_EQ(r.frame, 7);
  }
}

TEST_F(WipeMask, MoveMaskFlatGreyIsAPlainCrossFade) {
  ShowPlain(5, Grey(200));
  ShowPlain(13, Grey(100));
  Show(20, *PlainPicture(32, 16, Grey(128)));
  ASSERT_EQ(StartOn(*moveMaskWipe_, 5, {4, 13, 20}), 1);
  PrintAt(*moveMaskWipe_, 5, 1);  // e = 128: f = 64, shares 96 and 32 of 128
  EXPECT_EQ(screen_.At(5, 5), Grey(150 + 25));
  PrintAt(*moveMaskWipe_, 5, 2);  // e = 256: half and half
  EXPECT_EQ(screen_.At(5, 5), Grey(100 + 50));
  PrintAt(*moveMaskWipe_, 5, 0);  // e = 0: FROM alone
  EXPECT_EQ(screen_.At(5, 5), Grey(200));
  PrintAt(*moveMaskWipe_, 5, 4);  // e = 512: TO alone
  EXPECT_EQ(screen_.At(5, 5), Grey(100));
}

// Blue 130 and green 126 move the samples by (+2, -2) at full strength (half
// way) and by (+1, -1) at a quarter; with the hard switch the cross-fade jumps
// from FROM to TO at half way.
TEST_F(WipeMask, MoveMaskDisplacesBothPictures) {
  ShowCoded(5, kFromTag);
  ShowCoded(13, kToTag);
  Show(20, *PlainPicture(32, 16, 0x00807E82u));
  ASSERT_EQ(StartOn(*moveMaskWipe_, 5, {4, 13, 20, 0, 0, 0, 0, 1}), 1);
  auto check = [&](uint32_t tag, int32_t dx, int32_t dy) {
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 32; ++x)
        ASSERT_EQ(screen_.At(x, y), Coded(tag, std::min(x + dx, 31), std::max(y + dy, 0))) << x << "," << y;
  };
  PrintAt(*moveMaskWipe_, 5, 1);
  check(kFromTag, 1, -1);
  PrintAt(*moveMaskWipe_, 5, 2);
  check(kToTag, 2, -2);
  PrintAt(*moveMaskWipe_, 5, 3);
  check(kToTag, 1, -1);
}

TEST_F(WipeMask, MoveMaskEndsShowTheSavedScreen) {
  ShowCoded(13, kToTag);
  Show(20, *PlainPicture(32, 16, Grey(128)));
  ShowCoded(5, kFromTag);
  manager_->GetLayerPicture(5)->PutAll(0, 0, 0);
  SaveScreen();
  ShowPlain(5, kBlack);
  ASSERT_EQ(StartOn(*moveMaskWipe_, 5, {4, 13, 20, 0, 0, 1}), 1);  // FROM: the saved screen
  PrintAt(*moveMaskWipe_, 5, 0);
  EXPECT_TRUE(Shows(kFromTag));
  PrintAt(*moveMaskWipe_, 5, 4);
  EXPECT_TRUE(Shows(kToTag));
}

// Extreme words draw cleanly.
TEST_F(WipeMask, ExtremeParametersRunClean) {
  ShowCoded(5, kFromTag);
  ShowCoded(13, kToTag);
  ShowMask(20, kMaskValues, 9);
  const std::vector<std::vector<int32_t>> starts = {
      {0, 13, 20, INT_MIN},
      {-3, 13, 20, INT_MAX, 250, -1},
      {INT_MAX, INT_MIN, INT_MAX, 1, 0, 0, 0, 0, INT_MAX, INT_MIN},
      {5, 13, 20, 3, 0, 0, 0, 0, INT_MIN, INT_MAX},
  };
  for (const auto& p : starts) {
    for (CCommonEffect* e :
         {static_cast<CCommonEffect*>(maskWipe_.get()), static_cast<CCommonEffect*>(moveMaskWipe_.get())}) {
      ASSERT_EQ(StartOn(*e, 5, p), 1);
      for (int32_t frame : {INT_MIN, 0, 1, 2, INT_MAX}) {
        PrintAt(*e, 5, frame);
        ASSERT_TRUE(screen_.SpareRowsUntouched());
      }
    }
  }
}

}  // namespace
}  // namespace tsumugi
