// Effect 59 on layers, and the one-step wipe the effect manager draws for
// mode transitions.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "effects/SavedScreen.h"
#include "unit/effects/wipe_layer_support.h"

namespace tsumugi {
namespace {

using namespace wipetest;

class WipeEffect : public CWipeLayers {};

TEST_F(WipeEffect, StartStoresTheWordsWithTheirDefaults) {
  CLayerRecord& r = Record(5);
  r.area[9] = 77;
  const SLayerRect dest = r.currentDest;
  ASSERT_EQ(StartOn(*wipe_, 5, {30, 6}), 1);
  EXPECT_EQ(r.active, 1);
  EXPECT_EQ(r.effect, 59);
  EXPECT_EQ(r.frame, 0);
  EXPECT_EQ(r.total, 30);
  const int32_t defaults[9] = {30, 6, 13, 0, 0, 100, 0, 0, 0};
  for (int32_t k = 0; k < 9; ++k) EXPECT_EQ(r.area[k], defaults[k]) << k;
  EXPECT_EQ(r.area[9], 77);
  EXPECT_EQ(r.currentDest.x, dest.x);

  // Every parameter given; a tenth is not read; a negative kind is stored as 0.
  ASSERT_EQ(StartOn(*wipe_, 5, {12, -4, 7, 30, 2, 90, 10, 1, 1, 555}), 1);
  const int32_t given[10] = {12, 0, 7, 30, 2, 90, 10, 1, 1, 77};
  for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(r.area[k], given[k]) << k;

  // Fewer than two parameters: refused, the record unchanged.
  CLayerRecord before = r;
  EXPECT_EQ(StartOn(*wipe_, 5, {30}), 0);
  EXPECT_EQ(wipe_->Start(r, 0, nullptr, 5), 0);
  EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);

  EXPECT_EQ(wipe_->End(r, 5), 1);
  EXPECT_EQ(r.effect, 59);
  EXPECT_EQ(wipe_->IsPicturePrint(r, 5), 0);
  EXPECT_EQ(wipe_->IsMoving(r, 5), 1);
}

// Every kind on layers: the first step shows the layer's picture alone, the
// last the TO layer's picture alone (the soft shorelines keep their soft edge
// on the screen at their start, or reversed at their end).
TEST_F(WipeEffect, EveryKindRunsFromTheLayerToTheToLayer) {
  ShowCoded(5, kFromTag);
  ShowCoded(13, kToTag);
  for (int32_t k = 0; k < 96; ++k) {
    SCOPED_TRACE(::testing::Message() << "kind " << k);
    ASSERT_EQ(StartOn(*wipe_, 5, {4, k}), 1);
    PrintAt(*wipe_, 5, 0);
    if (k < 54 || k > 56) {
      EXPECT_TRUE(Shows(kFromTag));
    }
    PrintAt(*wipe_, 5, 4);
    if (k < 57 || k > 59) {
      EXPECT_TRUE(Shows(kToTag));
    }
    PrintAt(*wipe_, 5, 1);
    EXPECT_FALSE(Untouched());
    EXPECT_TRUE(screen_.SpareRowsUntouched());
  }
}

// The position runs along the curve from the from-percent to the to-percent
// (times 100): a cross-fade shows it exactly.
TEST_F(WipeEffect, PositionFollowsTheCurve) {
  ShowPlain(5, 0x00C08040u);
  ShowPlain(13, 0x004080C0u);
  ASSERT_EQ(StartOn(*wipe_, 5, {4, 0}), 1);
  PrintAt(*wipe_, 5, 1);  // pos 2500: 75 % FROM, 25 % TO
  EXPECT_EQ(screen_.At(3, 3), 0x00A08060u);
  ASSERT_EQ(StartOn(*wipe_, 5, {4, 0, 13, 0, 0, 50, 0}), 1);
  PrintAt(*wipe_, 5, 4);  // stops half way
  EXPECT_EQ(screen_.At(3, 3), 0x00808080u);
  ASSERT_EQ(StartOn(*wipe_, 5, {4, 0, 13, 100}), 1);
  PrintAt(*wipe_, 5, 1);  // type 100 runs backwards: 75 % TO
  EXPECT_EQ(screen_.At(3, 3), 0x006080A0u);
}

TEST_F(WipeEffect, SavedScreenOnEitherSide) {
  ShowCoded(5, kFromTag);
  ShowCoded(13, kToTag);
  // The saved screen holds the TO picture.
  manager_->GetLayerPicture(13)->PutAll(0, 0, 0);
  SaveScreen();
  ASSERT_EQ(StartOn(*wipe_, 5, {4, 6, -1, 0, 0, 100, 0, 1}), 1);  // TO: the saved screen
  PrintAt(*wipe_, 5, 4);
  EXPECT_TRUE(Shows(kToTag));
  Record(7).picture = -1;
  ASSERT_EQ(StartOn(*wipe_, 7, {4, 6, 5, 0, 0, 100, 0, 0, 1}), 1);  // FROM: the saved screen, TO layer 5
  PrintAt(*wipe_, 7, 0);
  EXPECT_TRUE(Shows(kToTag));
  PrintAt(*wipe_, 7, 4);
  EXPECT_TRUE(Shows(kFromTag));
}

TEST_F(WipeEffect, NothingDrawnWithoutUsableSides) {
  ShowCoded(5, kFromTag);
  ShowCoded(13, kToTag);
  struct SCase {
    const char* what;
    std::vector<int32_t> params;
    std::function<void()> setUp;
  } cases[] = {
      {"kind 96", {4, 96}, [] {}},
      {"kind 1000", {4, 1000}, [] {}},
      {"TO layer -1", {4, 6, -1}, [] {}},
      {"TO layer without a picture", {4, 6, 14}, [] {}},
      {"layer without a picture", {4, 6}, [this] { Record(5).picture = -1; }},
      {"TO smaller than the screen", {4, 6}, [this] { ShowCoded(13, kToTag, 0, 0, 20, 16); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShowCoded(5, kFromTag);
    ShowCoded(13, kToTag);
    c.setUp();
    ASSERT_EQ(StartOn(*wipe_, 5, c.params), 1);
    PrintAt(*wipe_, 5, 2);
    EXPECT_TRUE(Untouched());
    EXPECT_EQ(wipe_->End(Record(5), 5), 1);
  }
}

// Each layer picture is read from the point standing on the screen's corner,
// held inside the picture.
TEST_F(WipeEffect, LayerDestinationsGiveTheOffsets) {
  ShowCoded(5, kFromTag, -4, -2, 40, 20);
  ShowCoded(13, kToTag, -30, 5, 40, 20);
  ASSERT_EQ(StartOn(*wipe_, 5, {4, 4}), 1);
  PrintAt(*wipe_, 5, 0);
  EXPECT_TRUE(Shows(kFromTag, 4, 2));
  PrintAt(*wipe_, 5, 4);
  EXPECT_TRUE(Shows(kToTag, 8, 0));  // 30 held to 40 - 32; -5 raised to 0
}

// Extreme words draw cleanly: the percents times 100 saturate, totals of 0 or
// below count as 1.
TEST_F(WipeEffect, ExtremeParametersRunClean) {
  ShowCoded(5, kFromTag);
  ShowCoded(13, kToTag);
  const std::vector<std::vector<int32_t>> starts = {
      {0, 6},
      {-5, 6},
      {INT_MAX, 38, 13, INT_MAX, INT_MAX, INT_MAX, INT_MIN},
      {INT_MIN, 39, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX},
      {3, INT_MAX, INT_MAX},
      {3, 35, 13, 250, -7, 100000000, -100000000},
  };
  for (const auto& p : starts) {
    for (int32_t kind = 0; kind < 96; kind += 7) {
      std::vector<int32_t> params = p;
      if (params[1] == 6) params[1] = kind;
      ASSERT_EQ(StartOn(*wipe_, 5, params), 1);
      for (int32_t frame : {INT_MIN, -1, 0, 1, 2, 3, INT_MAX}) {
        PrintAt(*wipe_, 5, frame);
        ASSERT_TRUE(screen_.SpareRowsUntouched());
      }
    }
  }
  ASSERT_EQ(StartOn(*wipe_, 5, {0, 6}), 1);
  PrintAt(*wipe_, 5, 0);
  EXPECT_TRUE(Shows(kFromTag));
}

// The manager's wipe step for mode transitions runs the simple wipe's kinds:
// a total below 1 counts as 1, the frame is clamped, and a bad kind or an
// unsuitable picture draws nothing.
TEST(WipeStep, ModeTransitionsDrawTheKinds) {
  testing::CTestScreen screen(32, 16, kBack);
  CAllPicture blitters;
  CAllEffectHolder holder(16);
  ASSERT_NE(holder.manager, nullptr);
  auto* wipe = dynamic_cast<CEffectSimpleWipe*>(holder.manager->GetEffect(CEffectSimpleWipe::kNumber));
  ASSERT_NE(wipe, nullptr);
  ASSERT_NE(wipe->KindSet(), nullptr);
  auto from = CodedPicture(32, 16, kFromTag);
  auto to = CodedPicture(32, 16, kToTag);
  auto small = CodedPicture(31, 16, kToTag);
  auto shows = [&](uint32_t tag) {
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 32; ++x)
        if (screen.At(x, y) != Coded(tag, x, y)) return false;
    return true;
  };
  struct SCase {
    int32_t kind, frame, total;
    CPicture* to;
    uint32_t shows;  // 0: nothing drawn
  } cases[] = {
      {6, 0, 0, to.get(), kFromTag}, {6, 1, 0, to.get(), kToTag},   {6, -9, 0, to.get(), kFromTag},
      {6, 99, 0, to.get(), kToTag},  {6, 30, 30, to.get(), kToTag}, {39, 5, -3, to.get(), kToTag},
      {96, 1, 2, to.get(), 0},       {-1, 1, 2, to.get(), 0},       {256, 1, 2, to.get(), 0},
      {6, 1, 2, small.get(), 0},     {6, 1, 2, nullptr, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " frame " << c.frame << " of " << c.total);
    screen.Fill(kBack);
    holder.WipeStep(c.kind, from.get(), c.to, c.frame, c.total);
    if (c.shows) {
      EXPECT_TRUE(shows(c.shows));
    } else {
      EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(32 * 16, kBack));
    }
  }
}

}  // namespace
}  // namespace tsumugi
