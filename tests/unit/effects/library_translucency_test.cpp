// Translucency, cross-fades and masked reveals: how much of a layer's picture
// shows and through what, on a small screen with hand-derived pixels.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "effects/CCommonEffect.h"
#include "unit/effects/library_test_support.h"

namespace tsumugi {
namespace {

using testing::CLibraryFixture;
using testing::Rgb;

class LibraryTranslucency : public CLibraryFixture {
 protected:
  // A picture whose left half is transparent.
  void HalfMasked(int32_t n, uint32_t colour) {
    Paint(n, 0, 0, screen_.Width(), screen_.Height(), [colour](int32_t, int32_t) { return colour; },
          [this](int32_t x, int32_t) { return x < screen_.Width() / 2 ? 0 : 255; });
  }
};

TEST_F(LibraryTranslucency, TransIsOpaqueTranslucentOnBaseLayersAndMaskedElsewhere) {
  HalfMasked(2, Rgb(200, 100, 50));
  HalfMasked(5, Rgb(200, 100, 50));
  ASSERT_EQ(Start(2, 8, {}), 1);
  ASSERT_EQ(Start(5, 8, {}), 1);
  EXPECT_EQ(Record(5).total, 1);
  EXPECT_EQ(Record(5).area[0], 20);
  DrawOver(2, Rgb(0, 0, 0));
  EXPECT_EQ(At(2, 2), Rgb(100, 50, 25));  // the base layer ignores the mask
  EXPECT_EQ(At(30, 2), Rgb(100, 50, 25));
  DrawOver(5, Rgb(0, 0, 0));
  EXPECT_EQ(At(2, 2), Rgb(0, 0, 0));
  EXPECT_EQ(At(30, 2), Rgb(100, 50, 25));
  // It changes a shown layer only: an inactive one stays inactive; at the end
  // it asks for a full redraw and stays.
  ASSERT_EQ(Start(7, 8, {20, 30}), 1);
  EXPECT_EQ(Record(7).active, 0);
  EXPECT_EQ(Record(7).effect, 8);
  EXPECT_EQ(manager_->GetEffect(8)->End(Record(5), 5), 1);
  manager_->Advance(1);
  EXPECT_EQ(Record(5).effect, 8);
}

TEST_F(LibraryTranslucency, CTransFadesThroughItsClipAndColourAdd) {
  // A plain picture whose top-left pixel is its colour key.
  Paint(5, 0, 0, 32, 24, [](int32_t x, int32_t y) { return x + y == 0 ? Rgb(1, 1, 1) : Rgb(200, 100, 50); });
  ASSERT_EQ(Start(5, 9, {20}), 1);
  EXPECT_EQ(DrawAt(5, 0), Rgb(200, 100, 50));
  EXPECT_EQ(DrawAt(5, 20), Rgb(100, 50, 25));
  EXPECT_EQ(At(0, 0), Rgb(0, 0, 0));  // no key without the colour add: (1, 1, 1) at half is 0
  // A clip rectangle wholly beside the picture draws nothing; one over the
  // left half draws that half.
  ASSERT_EQ(Start(5, 9, {20, 50, 100, 0, 0, 1, 40, 0, 10, 10}), 1);
  EXPECT_EQ(DrawAt(5, 20, 4, 4, Rgb(9, 9, 9)), Rgb(9, 9, 9));
  ASSERT_EQ(Start(5, 9, {20, 50, 100, 0, 0, 1, 0, 0, 16, 24}), 1);
  EXPECT_EQ(DrawAt(5, 20, 15, 4, Rgb(0, 0, 0)), Rgb(100, 50, 25));
  EXPECT_EQ(At(16, 4), Rgb(0, 0, 0));
  // The colour add with nothing added: a keyed translucent put.
  ASSERT_EQ(Start(5, 9, {20, 50, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 1);
  EXPECT_EQ(DrawAt(5, 20, 4, 4, Rgb(8, 8, 8)), Rgb(104, 54, 29));
  EXPECT_EQ(At(0, 0), Rgb(8, 8, 8));
  // And with colour: red up 40 at the end.
  ASSERT_EQ(Start(5, 9, {20, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 40, 0, 0, 0}), 1);
  EXPECT_EQ(DrawAt(5, 20), Rgb(240, 100, 50));
  EXPECT_EQ(DrawAt(5, 10), Rgb(220, 100, 50));
}

TEST_F(LibraryTranslucency, ColorAddSubAddsASignedColourKeyedOrNot) {
  Paint(5, 0, 0, 32, 24, [](int32_t x, int32_t y) { return x + y == 0 ? Rgb(1, 1, 1) : Rgb(200, 100, 50); });
  ASSERT_EQ(Start(5, 99, {20, 10, -20, 300}), 1);  // green: the curve rounds -19.5 toward zero
  EXPECT_EQ(DrawAt(5, 7, 4, 4, Rgb(5, 5, 5)), Rgb(210, 81, 255));
  EXPECT_EQ(At(0, 0), Rgb(5, 5, 5));
  ASSERT_EQ(Start(5, 99, {20, 10, -20, 300, 10, -20, 300, 0}), 1);
  EXPECT_EQ(DrawAt(5, 7, 0, 0, Rgb(5, 5, 5)), Rgb(11, 0, 255));
  ASSERT_EQ(Start(5, 99, {20, -100}), 1);  // green and blue repeat red, the start repeats the end
  EXPECT_EQ(DrawAt(5, 10), Rgb(101, 1, 0));
  ASSERT_EQ(Start(5, 99, {20, -100, -100, -100, 0, 0, 0}), 1);  // -49.5 gives -49
  EXPECT_EQ(DrawAt(5, 10), Rgb(151, 51, 1));
}

class LibraryChange : public LibraryTranslucency {
 protected:
  void SetUp() override {
    Solid(5, Rgb(200, 100, 50));
    Solid(13, Rgb(0, 200, 100));
    Solid(20, Rgb(255, 255, 255));
  }
};

TEST_F(LibraryChange, CrossFadesIntoTheSecondLayer) {
  ASSERT_EQ(Start(5, 40, {20, 13}), 1);
  EXPECT_EQ(DrawAt(5, 0), Rgb(200, 100, 50));
  EXPECT_EQ(DrawAt(5, 10), Rgb(100, 150, 75));
  EXPECT_EQ(DrawAt(5, 20), Rgb(0, 200, 100));
  // Fewer than two parameters are refused and change nothing but the
  // script's note of the number.
  CLayerRecord before = Record(6);
  EXPECT_EQ(Start(6, 40, {20}), 0);
  before.scriptEffect = 40;
  EXPECT_EQ(std::memcmp(&before, &Record(6), sizeof before), 0);
}

TEST_F(LibraryChange, DrawsNothingForUnsuitablePictures) {
  struct SCase {
    const char* what;
    int32_t second;
  } cases[] = {{"no such layer", 40}, {"a layer without a picture", 21}, {"a smaller picture", 22},
               {"a picture without a mask", 23}};
  Paint(22, 0, 0, 16, 24, [](int32_t, int32_t) { return Rgb(0, 200, 100); }, [](int32_t, int32_t) { return 255; });
  Solid(23, Rgb(0, 200, 100), -1);
  for (const SCase& c : cases) {
    ASSERT_EQ(Start(5, 40, {20, c.second}), 1) << c.what;
    EXPECT_EQ(DrawAt(5, 10, 4, 4, Rgb(9, 9, 9)), Rgb(9, 9, 9)) << c.what;
  }
}

TEST_F(LibraryChange, AWeightLeftAtTheEndIsNeverTakenForALayer) {
  // Opacity 20 %: at the end only the second picture is left, at weight 20,
  // which is also a layer number here.
  ASSERT_EQ(Start(5, 40, {20, 13, 20}), 1);
  for (int i = 0; i < 20; ++i) manager_->Advance(1);
  EXPECT_EQ(Record(5).effect, 40);
  EXPECT_EQ(Record(5).area[1], 20);
  // Still the layer-13 picture at 20 % over black, not layer 20's white.
  EXPECT_EQ(DrawAt(5, 20), Rgb(0, 39, 19));
  // With both pictures still showing the end changes nothing and needs no redraw.
  ASSERT_EQ(Start(5, 40, {20, 13, 100, 100, 5, 8}), 1);
  Record(5).frame = 20;
  EXPECT_EQ(manager_->GetEffect(40)->End(Record(5), 5), 0);
  EXPECT_EQ(Record(5).area[1], 13);
}

TEST_F(LibraryTranslucency, DualMaskRevealsThroughTheProductOfTwoMasks) {
  Paint(5, 0, 0, 8, 8, [](int32_t, int32_t) { return Rgb(200, 100, 50); }, [](int32_t, int32_t) { return 255; });
  Paint(13, 4, 4, 8, 8, [](int32_t, int32_t) { return Rgb(1, 2, 3); }, [](int32_t, int32_t) { return 128; });
  ASSERT_EQ(Start(5, 121, {20}), 1);
  EXPECT_EQ(DrawAt(5, 0, 5, 5), Rgb(100, 50, 25));
  EXPECT_EQ(At(2, 2), Rgb(0, 0, 0));  // outside the other picture
  // The tint: a solid colour at first, the picture at the end.
  ASSERT_EQ(Start(5, 121, {20, 13, 100, 100, 0, 0, 1}), 1);
  EXPECT_EQ(DrawAt(5, 0, 5, 5), Rgb(127, 127, 127));
  EXPECT_EQ(DrawAt(5, 20, 5, 5), Rgb(99, 49, 24));
  ASSERT_EQ(Start(5, 121, {20, 40}), 1);
  EXPECT_EQ(DrawAt(5, 0, 5, 5), Rgb(0, 0, 0));
}

TEST_F(LibraryTranslucency, CharaMaskAppearRevealsByTheThresholdPicture) {
  Solid(5, Rgb(200, 100, 50));
  Solid(13, Rgb(100, 100, 100), -1);
  ASSERT_EQ(Start(5, 123, {20, 13}), 1);
  EXPECT_EQ(DrawAt(5, 0), Rgb(0, 0, 0));         // threshold -256: nothing
  EXPECT_EQ(DrawAt(5, 20), Rgb(198, 99, 49));    // threshold 256: every masked pixel
  EXPECT_EQ(DrawAt(5, 10), Rgb(77, 38, 19));     // threshold 0: the grey level itself
  ASSERT_EQ(Start(5, 123, {20, 13, 1, 0, 0, 1}), 1);
  EXPECT_EQ(DrawAt(5, 10), Rgb(120, 60, 30));    // inverted: 155
  EXPECT_EQ(manager_->GetEffect(123)->End(Record(5), 5), 1);
  EXPECT_EQ(Record(5).frame, Record(5).total);
  // Refusals and pictures that cannot serve.
  EXPECT_EQ(Start(6, 123, {20}), 0);
  ASSERT_EQ(Start(5, 123, {20, -1}), 1);
  EXPECT_EQ(DrawAt(5, 20, 4, 4, Rgb(9, 9, 9)), Rgb(9, 9, 9));
  Paint(13, 0, 0, 16, 24, [](int32_t, int32_t) { return Rgb(100, 100, 100); });
  ASSERT_EQ(Start(5, 123, {20, 13}), 1);
  EXPECT_EQ(DrawAt(5, 20, 4, 4, Rgb(9, 9, 9)), Rgb(9, 9, 9));
}

TEST_F(LibraryTranslucency, CharaGhostFadesFromTopToBottom) {
  Solid(5, Rgb(200, 100, 50));
  ASSERT_EQ(Start(5, 110, {20}), 1);
  EXPECT_EQ(DrawAt(5, 0, 4, 0), Rgb(200, 100, 50));
  EXPECT_EQ(At(4, 23), Rgb(200, 100, 50));
  EXPECT_EQ(DrawAt(5, 10, 4, 0), Rgb(200, 100, 50));
  EXPECT_EQ(At(4, 12), Rgb(99, 49, 24));  // opacity 128 half way down
  for (int32_t y : {0, 12, 23}) {
    EXPECT_EQ(DrawAt(5, 20, 4, y, Rgb(9, 9, 9)), Rgb(9, 9, 9)) << y;
  }
}

TEST_F(LibraryTranslucency, MeisaiShiftsTheSceneInsideTheOutline) {
  Paint(0, 0, 0, 32, 24, [](int32_t x, int32_t) { return Rgb(x, 0, 0); });
  Paint(5, 4, 4, 8, 8, [](int32_t, int32_t) { return Rgb(0, 255, 0); },
        [](int32_t x, int32_t) { return x >= 2 && x <= 5 ? 255 : 0; });
  ASSERT_EQ(Start(5, 72, {20, 2}), 1);
  DrawFrame();
  for (int32_t x = 3; x <= 11; ++x) {
    const uint32_t expected = x >= 6 && x <= 9 ? Rgb(x + 2, 0, 0) : Rgb(x, 0, 0);
    EXPECT_EQ(At(x, 6), expected) << x;
  }
  EXPECT_EQ(At(7, 3), Rgb(7, 0, 0));
  for (int32_t shift : {0, 8}) {  // none, and no narrower than the picture
    ASSERT_EQ(Start(5, 72, {20, shift}), 1);
    DrawFrame();
    EXPECT_EQ(At(7, 6), Rgb(7, 0, 0)) << shift;
  }
}

TEST_F(LibraryTranslucency, OldLampFlickersWithoutEverGoingSteadyOnWhenItHasNoTime) {
  Solid(5, Rgb(200, 100, 50));
  Seed();
  ASSERT_EQ(Start(5, 109, {7, 20, 0, 40}), 1);
  EXPECT_EQ(Record(5).area[0], 999999);
  EXPECT_EQ(Record(5).total, 999999);
  CCommonEffect* lamp = manager_->GetEffect(109);
  std::set<int32_t> states;
  int32_t state = Record(5).area[16];
  for (int i = 0; i < 3000; ++i) {
    lamp->Calcu(Record(5), 5);
    const int32_t now = Record(5).area[16];
    states.insert(now);
    if (now != state || i == 0) {
      // A stretch begins: flicker lasts 20 +- 10 frames, steady off 40 +- 20.
      const int32_t left = Record(5).area[17];
      if (now == 0) {
        EXPECT_TRUE(left >= 10 && left < 30) << left;
      } else {
        EXPECT_TRUE(left >= 20 && left < 60) << left;
      }
      state = now;
    }
    DrawOver(5, Rgb(9, 9, 9));
    const bool lit = now == 0 && Record(5).area[17] % 2 == 0;
    EXPECT_EQ(At(4, 4), lit ? Rgb(200, 100, 50) : Rgb(9, 9, 9)) << i;
  }
  EXPECT_EQ(states, (std::set<int32_t>{0, 2}));
  // Given all the time it goes steady on, and the frame wraps past 10000.
  ASSERT_EQ(Start(5, 109, {0, 20, 30, 0}), 1);
  Record(5).frame = 10001;
  lamp->Calcu(Record(5), 5);
  EXPECT_EQ(Record(5).frame, 0);
  EXPECT_EQ(Record(5).area[16], 1);
  EXPECT_EQ(DrawAt(5, 0), Rgb(200, 100, 50));
}

TEST_F(LibraryTranslucency, LupinFillsTheScreenWithTheLowBytes) {
  ASSERT_EQ(Start(5, 113, {20, 0x1FF, 7}), 1);
  EXPECT_EQ(Record(5).total, 9999);
  DrawOver(5, Rgb(1, 1, 1));
  EXPECT_EQ(At(0, 0), Rgb(255, 7, 7));
  EXPECT_EQ(At(31, 23), Rgb(255, 7, 7));
  EXPECT_TRUE(screen_.SpareRowsUntouched());
}

}  // namespace
}  // namespace tsumugi
