// The fades and colour filters: the colours they draw on their way and the
// colours they end on.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"
#include "unit/effects/EffectFixture.h"

namespace tsumugi {
namespace {

using testing::CEffectFixture;
using testing::Rgb;

class FadeEffects : public CEffectFixture {
 protected:
  // The layer-0 scene every frame starts from, and the filter on layer 10.
  void Scene(uint32_t colour) { ShowPicture(0, colour); }
  // Draws the frame the records stand at, then moves every effect one frame on.
  uint32_t Step(int32_t x = 5, int32_t y = 5) {
    DrawFrame();
    const uint32_t pixel = screen_.At(x, y);
    manager_->Advance(1);
    return pixel;
  }
  uint32_t DrawAt(int32_t layer, int32_t frame, int32_t x = 5, int32_t y = 5) {
    Record(layer).frame = frame;
    DrawFrame();
    return screen_.At(x, y) & 0xFFFFFF;  // the grey filter blends the fourth byte too
  }
};

TEST_F(FadeEffects, FadeOutToBlackEndsBlackAndStaysBlack) {
  Scene(Rgb(200, 150, 100));
  ASSERT_EQ(Start(10, 11, {30, 0, 0, 0}), 1);
  EXPECT_EQ(Step(), Rgb(199, 149, 99));  // 100 % scene is 32767 / 32768 of it
  for (int i = 1; i < 30; ++i) Step();
  EXPECT_EQ(Record(10).effect, 54);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Step(), 0u);
}

TEST_F(FadeEffects, FadeOutToGreyKeepsTheSameGrey) {
  Scene(Rgb(255, 0, 40));
  ASSERT_EQ(Start(10, 11, {30, 128, -1, -1}), 1);
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(Record(10).effect, 54);
  EXPECT_EQ(Record(10).area[2], 128);
  EXPECT_EQ(Record(10).area[3], 128);
  EXPECT_EQ(Step(), Rgb(128, 128, 128));
  EXPECT_EQ(Step(), Rgb(128, 128, 128));
}

TEST_F(FadeEffects, FadeInEmergesFromTheColour) {
  Scene(Rgb(255, 255, 255));
  ASSERT_EQ(Start(10, 10, {20, 0}), 1);
  EXPECT_EQ(DrawAt(10, 0), Rgb(0, 0, 0));
  EXPECT_EQ(DrawAt(10, 10), Rgb(127, 127, 127));
  EXPECT_EQ(DrawAt(10, 19), Rgb(242, 242, 242));
  // Without a picture the layer ends inactive, with its base flag written.
  Record(10).frame = 0;
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(Record(10).effect, 0);
  EXPECT_EQ(Record(10).active, 0);
  EXPECT_EQ(Step(), Rgb(255, 255, 255));
  // A layer with a picture keeps it shown.
  ShowPicture(30, Rgb(9, 9, 9));
  Record(30).base = 0;
  ASSERT_EQ(Start(30, 10, {2, 255, 0, 0}), 1);
  Step();
  Step();
  EXPECT_EQ(Record(30).active, 1);
  EXPECT_EQ(Record(30).effect, 0);
  EXPECT_EQ(Record(30).base, 0);
  EXPECT_EQ(Step(), Rgb(9, 9, 9));
}

TEST_F(FadeEffects, FillTakesTheLowByteOfEachWord) {
  Scene(Rgb(1, 2, 3));
  ASSERT_EQ(Start(10, 54, {20, 128, -1, -1}), 1);
  EXPECT_EQ(Record(10).total, 9999);
  EXPECT_EQ(Step(), Rgb(128, 255, 255));
  ASSERT_EQ(Start(10, 54, {20, 0x1FF, 7}), 1);
  EXPECT_EQ(Step(), Rgb(255, 7, 7));
}

TEST_F(FadeEffects, FlashIsOnForItsFramesAndEndsOnTheColour) {
  Scene(Rgb(10, 20, 30));
  ASSERT_EQ(Start(10, 17, {20, 2, 3, 255, 255, 255}), 1);
  std::vector<int32_t> white;
  for (int32_t frame = 0; frame < 20; ++frame) {
    const uint32_t pixel = Step();
    if (pixel == Rgb(255, 255, 255)) white.push_back(frame);
    else EXPECT_EQ(pixel, Rgb(10, 20, 30)) << frame;
  }
  EXPECT_EQ(white, (std::vector<int32_t>{0, 1, 5, 6, 10, 11, 15, 16}));
  EXPECT_EQ(Record(10).effect, 54);
  EXPECT_EQ(Step(), Rgb(255, 255, 255));
  // Repeated channels, and the fill that follows, from one flash colour.
  ASSERT_EQ(Start(11, 17, {1, 1, 1, 40, -1, 90}), 1);
  EXPECT_EQ(Step(), Rgb(40, 40, 90));
  EXPECT_EQ(Record(11).area[1], 40);
  EXPECT_EQ(Record(11).area[2], 40);
  EXPECT_EQ(Record(11).area[3], 90);
  EXPECT_EQ(Step(), Rgb(40, 40, 90));
}

TEST_F(FadeEffects, LightAddsOrTakesAwayUpToItsAmount) {
  Scene(Rgb(100, 30, 250));
  ASSERT_EQ(Start(10, 20, {20, -64}), 1);
  // The curve rounds -31.5 and -63.5 toward zero.
  EXPECT_EQ(DrawAt(10, 10), Rgb(69, 0, 219));
  EXPECT_EQ(DrawAt(10, 20), Rgb(37, 0, 187));
  ASSERT_EQ(Start(10, 20, {20, 64, 0, 200000}), 1);
  EXPECT_EQ(DrawAt(10, 20), Rgb(164, 30, 255));
}

TEST_F(FadeEffects, NegaSweepsThroughGreyToTheNegative) {
  struct SCase {
    int32_t frame;
    uint32_t scene, expected;
  } cases[] = {
      {0, Rgb(255, 0, 128), Rgb(254, 1, 128)},
      {10, Rgb(255, 0, 77), Rgb(128, 128, 128)},
      {20, Rgb(255, 0, 128), Rgb(2, 254, 128)},  // the curve ends on k = -253
      {5, Rgb(255, 0, 128), Rgb(191, 64, 128)},
  };
  for (const SCase& c : cases) {
    manager_->ResetAll();
    Scene(c.scene);
    ASSERT_EQ(Start(10, 31, {20}), 1);
    EXPECT_EQ(DrawAt(10, c.frame), c.expected) << c.frame;
  }
  // Percents far beyond the range only saturate the contrast, at k = -254.
  ASSERT_EQ(Start(10, 31, {20, 0, 0, 2000000000, -2000000000}), 1);
  EXPECT_EQ(DrawAt(10, 20), Rgb(1, 255, 128));
}

TEST_F(FadeEffects, GreyAndSepiaBlendTowardsTheToneOfTheScene) {
  Scene(Rgb(255, 255, 255));
  ASSERT_EQ(Start(10, 129, {20}), 1);
  EXPECT_EQ(DrawAt(10, 0), Rgb(255, 255, 255));
  EXPECT_EQ(DrawAt(10, 20), Rgb(253, 253, 253));
  ASSERT_EQ(Start(10, 128, {20}), 1);
  EXPECT_EQ(DrawAt(10, 20), Rgb(105, 73, 42));
  ASSERT_EQ(Start(10, 128, {20, 0, 0, 100, 0, 255, 255, 255}), 1);
  EXPECT_EQ(DrawAt(10, 20), Rgb(252, 252, 252));
  ASSERT_EQ(Start(10, 128, {20, 0, 0, 100, 0, 9999, -5, 255}), 1);  // tints held to 0..255
  EXPECT_EQ(DrawAt(10, 20), Rgb(252, 0, 252));
  Scene(Rgb(0, 0, 255));
  ASSERT_EQ(Start(10, 129, {20}), 1);
  EXPECT_EQ(DrawAt(10, 10), Rgb(14, 14, 141));
}

class TallScreen : public CEffectFixture {
 protected:
  TallScreen() : CEffectFixture(10, 600) {}
};

TEST_F(TallScreen, GradationAddsAVerticalRampInGroupsOfFour) {
  ShowPicture(0, Rgb(0, 0, 0));
  ASSERT_EQ(Start(10, 50, {20}), 1);
  EXPECT_EQ(Record(10).area[16], 600);
  Record(10).frame = 20;
  DrawFrame();
  EXPECT_EQ(screen_.At(0, 0), 0u);
  EXPECT_EQ(screen_.At(3, 300), Rgb(127, 127, 127));
  EXPECT_EQ(screen_.At(7, 599), Rgb(254, 254, 254));
  EXPECT_EQ(screen_.At(8, 599), 0u);  // past the last whole group of four
  EXPECT_EQ(screen_.At(9, 300), 0u);
  // A band of rows, clamped to the screen.
  ASSERT_EQ(Start(10, 50, {20, 0, 0, 0, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 590, 50}), 1);
  EXPECT_EQ(Record(10).area[16], 10);
  Record(10).frame = 20;
  DrawFrame();
  EXPECT_EQ(screen_.At(0, 589), 0u);
  EXPECT_EQ(screen_.At(0, 590), 0u);
  EXPECT_EQ(screen_.At(0, 595), Rgb(50, 50, 50));
  ASSERT_EQ(Start(10, 50, {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -40, -3}), 1);
  EXPECT_EQ(Record(10).area[15], 0);
  EXPECT_EQ(Record(10).area[16], 0);
}

class RowScreen : public CEffectFixture {
 protected:
  RowScreen() : CEffectFixture(4, 2) {}
};

TEST_F(RowScreen, ReleafEmbossesAgainstTheNextPixelInMemoryOrder) {
  const uint32_t greys[] = {200, 100, 50, 0, 15, 30, 90, 60};
  ShowPicture(0, 0);
  CPicture* scene = manager_->GetLayerPicture(0);
  for (int i = 0; i < 8; ++i) scene->WritePixels32()[i] = Rgb(greys[i], greys[i], greys[i]);
  ASSERT_EQ(Start(10, 33, {20}), 1);
  Record(10).frame = 20;
  DrawFrame();
  const uint32_t full[] = {178, 153, 153, 153, 120, 98, 90, 90};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screen_.Visible()[i], Rgb(full[i], full[i], full[i])) << i;
  Record(10).frame = 0;
  DrawFrame();
  const uint32_t none[] = {200, 100, 50, 50, 15, 30, 90, 90};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screen_.Visible()[i], Rgb(none[i], none[i], none[i])) << i;
}

}  // namespace
}  // namespace tsumugi
