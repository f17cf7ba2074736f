// The box blurs: kernel sizes from their curve, the full-screen blur against a
// plain average, the grown area of the picture blurs and the mask weighting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/library/BlurSupport.h"
#include "effects/library/CEffectBGBokashi.h"
#include "effects/library/CEffectBokashi.h"
#include "unit/effects/library_screen_support.h"

namespace tsumugi {
namespace {

using testing::CScreenEffectFixture;
using testing::Rgb;
using testing::SScreenCase;

uint32_t Pattern(int32_t x, int32_t y) {
  return Rgb((x * 37 + y * 11) & 0xFF, (x * y * 5) & 0xFF, (255 - x * 6) & 0xFF);
}

class BlurEffects : public CScreenEffectFixture {
 protected:
  BlurEffects() : CScreenEffectFixture(40, 30) {}
  static constexpr uint32_t kBack = 0x00304050;
};

TEST_F(BlurEffects, StartLimitsTheKernelAndTheCurveSetsItsSize) {
  struct SCase {
    std::vector<int32_t> params;
    int32_t frame, u, v;
  };
  const SCase cases[] = {
      {{10, 32, 32}, 0, 32, 8},                   // 32 x 32 is cut to 32 x 8
      {{10, 8, 8, 100, 100, 0, 0, 1}, 0, 7, 7},   // odd sizes: 8 becomes 7
      {{10, 8, 8, 100, 0}, 5, 4, 4},              // from 0 % to 100 %: half way
      {{10, 8, 8, 100, 0, 0, 0, 1}, 5, 3, 3},
      {{10, 8, 8, 0, 0}, 3, 1, 1},                // a curve at 0 %
      {{10, 0, 999, 400, -5, 0, -3}, 0, 1, 1},    // 1 x 256 at 0 %
  };
  for (const SCase& c : cases) {
    Start(5, 77, c.params);
    Record(5).frame = c.frame;
    int32_t u = 0, v = 0;
    blurfx::KernelSize(Record(5), &u, &v);
    EXPECT_EQ(u, c.u) << c.params[1] << " at " << c.frame;
    EXPECT_EQ(v, c.v) << c.params[1] << " at " << c.frame;
  }
  Start(5, 125, {10, 0, 999, 400, -5, 0, -3, 0, 1});
  const int32_t* w = Record(5).area;
  EXPECT_EQ(w[1], 1);
  EXPECT_EQ(w[2], 256);
  EXPECT_EQ(w[3], 100);
  EXPECT_EQ(w[4], 0);
  EXPECT_EQ(w[6], 0);
  EXPECT_EQ(w[8], 1);
}

TEST_F(BlurEffects, AZeroKernelDrawsThePictureUnchanged) {
  for (int32_t number : {77, 126, 125}) {
    Paint(5, 0, 0, 40, 30, Pattern, [](int32_t, int32_t) { return 255; });
    Start(5, number, {10, 8, 8, 0, 0});
    DrawOver(5, kBack);
    for (int32_t y = 0; y < 30; y += 3)
      for (int32_t x = 0; x < 40; x += 7) ASSERT_EQ(At(x, y), Pattern(x, y)) << number << " " << x << "," << y;
  }
}

TEST_F(BlurEffects, BokashiAveragesItsSlidingBlock) {
  // A picture larger than the screen, placed so that the screen reads it from (3, 2).
  const int32_t pw = 46, ph = 34;
  Paint(5, -3, -2, pw, ph, Pattern);
  Start(5, 77, {10, 5, 3});
  DrawOver(5, kBack);
  const int32_t W = 40, H = 30, u = 5, v = 3;
  const uint64_t f = std::min(65536 / (u * v), 32767);
  for (int32_t j = 0; j < H; ++j) {
    for (int32_t i = 0; i < W; ++i) {
      const int32_t left = i * (W - u + 1) / W, top = j * (H - v + 1) / H;
      uint64_t s[3] = {0, 0, 0};
      for (int32_t y = top; y < top + v; ++y)
        for (int32_t x = left; x < left + u; ++x) {
          const uint32_t p = Pattern(x + 3, y + 2);
          s[0] += p >> 16 & 0xFF, s[1] += p >> 8 & 0xFF, s[2] += p & 0xFF;
        }
      auto ch = [&](uint64_t sum) {
        return static_cast<uint32_t>(std::min<uint64_t>(2 * (((sum >> 1) * f) >> 16), 255));
      };
      ASSERT_EQ(At(i, j), Rgb(ch(s[0]), ch(s[1]), ch(s[2]))) << i << "," << j;
    }
  }
  // A picture that leaves part of the screen uncovered is not drawn.
  Paint(5, 10, 0, 40, 30, Pattern);
  Start(5, 77, {10, 5, 3});
  DrawOver(5, kBack);
  EXPECT_EQ(At(20, 10), kBack);
  EXPECT_EQ(At(5, 10), kBack);
}

TEST_F(BlurEffects, BGBokashiWritesTheOpaqueRectangleGrownByTheKernel) {
  // A 14 x 14 picture whose opaque rectangle is its inner 10 x 10, at (8, 6):
  // the rectangle covers screen columns 10..19 and rows 8..17.
  Paint(5, 8, 6, 14, 14, [](int32_t x, int32_t y) {
    return (x >= 2 && x < 12 && y >= 2 && y < 12) ? Rgb(200, 100, 48) : Rgb(0, 255, 0);
  });
  CPicture* p = manager_->GetLayerPicture(5);
  p->opaqueLeft = p->opaqueTop = 2;
  p->opaqueRight = p->opaqueBottom = 12;
  Start(5, 126, {10, 8, 8});
  DrawOver(5, kBack);
  // 10 + 8 - 1 = 17 columns and rows: 4 before the rectangle, 3 after.
  for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(At(x, 12) != kBack, x >= 6 && x < 23) << x;
  for (int32_t y = 0; y < 30; ++y) EXPECT_EQ(At(14, y) != kBack, y >= 4 && y < 21) << y;
  // Only the rectangle's colour is averaged: the inside keeps it exactly.
  EXPECT_EQ(At(14, 12), Rgb(200, 100, 48));
  EXPECT_EQ(At(6, 12), Rgb(200, 100, 48));  // one column of eight rows: n = 8
}

TEST_F(BlurEffects, CharaBokashiLaysTheBlurredCharacterByItsBlurredMask) {
  auto paint = [&](int mask) {
    Paint(5, 10, 8, 12, 10, [](int32_t, int32_t) { return Rgb(200, 100, 40); },
          [mask](int32_t, int32_t) { return mask; });
  };
  paint(255);
  Start(5, 125, {10, 4, 4});
  DrawOver(5, 0);
  // Inside: A = c x 255, M = 255, so the screen becomes (255 c - d) >> 8.
  EXPECT_EQ(At(15, 12), Rgb(255 * 200 >> 8, 255 * 100 >> 8, 255 * 40 >> 8));
  const uint32_t edge = At(15, 18);  // the last row of the area, below the rectangle
  EXPECT_NE(edge, 0u);
  EXPECT_EQ(At(15, 19), 0u);
  // Repeating the last row below the rectangle gives that row more weight.
  Start(5, 125, {10, 4, 4, 100, 100, 0, 0, 0, 1});
  DrawOver(5, 0);
  EXPECT_GT(At(15, 18) >> 16, edge >> 16);
  // A mask of 0 everywhere leaves the screen.
  paint(0);
  Start(5, 125, {10, 4, 4});
  DrawOver(5, kBack);
  EXPECT_EQ(At(15, 12), kBack);
}

TEST_F(BlurEffects, AStillBlurPutsWhatItKeptAndDrawsAnewWhenAnInputMoves) {
  // Each frame over a screen of new noise: the layer's blur, which keeps its
  // result while its inputs stand still, against a fresh blur that draws
  // straight from the record. Between frames a picture pixel, the place and
  // the kernel change, and the picture is once taken for writing unchanged.
  uint32_t seed = 9;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (int32_t number : {77, 126}) {
    SCOPED_TRACE(number);
    CPicture* p = number == 77 ? Paint(5, -3, -2, 46, 34, Pattern) : Paint(5, 6, 4, 20, 16, Pattern);
    Start(5, number, {10, 6, 4, 100, 100});
    for (int32_t frame = 0; frame < 14; ++frame) {
      if (frame == 4) p->WritePixels32()[p->width * 3 + 5] ^= 0x00808080;
      if (frame == 6) (void)p->WritePixels32();  // taken for writing, nothing written
      if (frame == 8) ++Record(5).currentDest.x;
      if (frame == 11) Record(5).area[1] = 3;
      std::vector<uint32_t> noise(size_t(40) * 30);
      for (uint32_t& n : noise) n = next() & 0x00FFFFFF;
      std::vector<uint32_t> kept(noise.size()), fresh(noise.size());
      auto draw = [&](CCommonEffect& effect, std::vector<uint32_t>* out) {
        for (int32_t y = 0; y < 30; ++y)
          for (int32_t x = 0; x < 40; ++x) screen_.At(x, y) = noise[size_t(y) * 40 + x];
        effect.Print(Record(5), 5);
        for (int32_t y = 0; y < 30; ++y)
          for (int32_t x = 0; x < 40; ++x) (*out)[size_t(y) * 40 + x] = screen_.At(x, y);
      };
      draw(*manager_->GetEffect(number), &kept);
      if (number == 77) {
        CEffectBokashi direct(manager_.get());
        draw(direct, &fresh);
      } else {
        CEffectBGBokashi direct(manager_.get());
        draw(direct, &fresh);
      }
      ASSERT_EQ(kept, fresh) << "frame " << frame;
    }
  }
}

const std::vector<SScreenCase>& Cases() {
  static const std::vector<SScreenCase> cases = {
      {77, {20, 6, 4, 100, 10, 0, 0, 1}},
      {126, {20, 5, 7, 100, 20}},
      {125, {20, 8, 3, 100, 0, 0, 0, 0, 1}},
  };
  return cases;
}

TEST_F(BlurEffects, EveryBlurDrawsTheSameFrameFromItsSavedRecord) {
  CheckRecords(Cases(), 13);
  CheckRecords({Cases()[1], Cases()[2]}, 5);
}

TEST_F(BlurEffects, WildParametersRunCleanlyFromStartToEnd) { CheckSweep(Cases()); }

}  // namespace
}  // namespace tsumugi
