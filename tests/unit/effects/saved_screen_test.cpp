// The saved screen and the simple layer effects: Nop (0), Put (2), Buffer
// (66), Get (73) and Once (75).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/SavedScreen.h"
#include "graphics/CPicture.h"
#include "unit/effects/EffectFixture.h"

namespace tsumugi {
namespace {

using testing::CEffectFixture;
using testing::Rgb;

// Each test starts an effect on a layer record, sets the frame by hand or draws a whole frame,
// then reads pixels back from screen_. The saved copy lives in globals, not in the fixture, so
// SaveScreen must run before a test can expect RestoreScreen or a Put effect to bring its picture
// back.
class SavedScreen : public CEffectFixture {
 protected:
  // On the 32 by 24 screen x * 7 peaks at 217 and y * 9 at 207, so no channel wraps and each pixel
  // has its own colour. A shifted or cropped copy therefore cannot compare equal.
  void Pattern() {
    for (int32_t y = 0; y < screen_.Height(); ++y)
      for (int32_t x = 0; x < screen_.Width(); ++x) screen_.At(x, y) = Rgb(x * 7, y * 9, (x + y) & 0xFF);
  }
};

TEST_F(SavedScreen, RoundTripsTheWholeScreen) {
  ASSERT_NE(SavedScreenPicture, nullptr);
  EXPECT_EQ(SavedScreenPicture->width, 32);
  EXPECT_EQ(SavedScreenPicture->height, 24);
  EXPECT_EQ(SavedScreenPicture->hasMask, 0);
  EXPECT_EQ(SavedScreenPicture->loaded, 1);
  Pattern();
  const std::vector<uint32_t> before = screen_.Visible();
  SaveScreen();
  // Wipes the pattern, so that a match below can come only from the restore.
  screen_.Fill(0xABCDEF);
  RestoreScreen();
  EXPECT_EQ(screen_.Visible(), before);
  EXPECT_TRUE(screen_.SpareRowsUntouched());
  // Freed with the manager; the copies then do nothing.
  manager_.reset();
  EXPECT_EQ(SavedScreenPicture, nullptr);
  EXPECT_EQ(SavedScreenPixels, nullptr);
  screen_.Fill(1);
  SaveScreen();
  RestoreScreen();
  // The pattern was black at this corner, so old pixels coming back would not leave 1.
  EXPECT_EQ(screen_.At(0, 0), 1u);
}

TEST_F(SavedScreen, PutFillsOnceThenRestoresTheSavedScreen) {
  Pattern();
  SaveScreen();
  const std::vector<uint32_t> saved = screen_.Visible();
  // The -1 words do not act as zeros: frame 0 comes out white in all three channels.
  ASSERT_EQ(Start(12, 2, {30, 255, -1, -1}), 1);
  EXPECT_EQ(Record(12).total, 30);
  EXPECT_EQ(manager_->GetEffect(2)->IsPicturePrint(Record(12), 12), 0);
  manager_->PrintLayer(12);
  EXPECT_EQ(screen_.At(3, 3), Rgb(255, 255, 255));
  for (int32_t frame : {1, 15, 30}) {
    Record(12).frame = frame;
    // Cleared on each pass, so every frame has to restore the whole screen by itself, the last one
    // (30 of 30) included.
    screen_.Fill(0);
    manager_->PrintLayer(12);
    EXPECT_EQ(screen_.Visible(), saved) << frame;
  }
  // Restore-at-once: the saved screen from the first frame.
  ASSERT_EQ(Start(12, 2, {30, 255, 0, 0, 1}), 1);
  screen_.Fill(0);
  manager_->PrintLayer(12);
  EXPECT_EQ(screen_.Visible(), saved);
  // With a picture it is put opaque at the destination on frame 0.
  ShowPicture(12, Rgb(1, 2, 3), 4, 4, 4, 4, 0);
  ASSERT_EQ(Start(12, 2, {30}), 1);
  screen_.Fill(0);
  manager_->PrintLayer(12);
  EXPECT_EQ(screen_.At(5, 5), Rgb(1, 2, 3));
  EXPECT_EQ(screen_.At(1, 1), 0u);
  // Defaults fill black.
  manager_->ClearLayer(13);
  ASSERT_EQ(Start(13, 2, {}), 1);
  // A colour other than black, so the zero read below must come from the effect's fill.
  screen_.Fill(7);
  manager_->PrintLayer(13);
  EXPECT_EQ(screen_.At(9, 9), 0u);
}

TEST_F(SavedScreen, GetCapturesTheLayersBelowItEveryFrame) {
  ShowPicture(0, Rgb(0, 0, 90));
  ShowPicture(3, Rgb(90, 0, 0), 0, 0, 8, 8);
  ASSERT_EQ(Start(3, 73, {5}), 1);
  ShowPicture(10, Rgb(0, 90, 0), 0, 0, 16, 16, 255);
  DrawFrame();
  screen_.Fill(0);
  RestoreScreen();
  // Layer 3's own picture is part of the copy, so the capture comes after that picture is put.
  EXPECT_EQ(screen_.At(2, 2), Rgb(90, 0, 0));
  EXPECT_EQ(screen_.At(12, 12), Rgb(0, 0, 90));  // layer 10 is above: not in the copy
  EXPECT_EQ(screen_.At(20, 20), Rgb(0, 0, 90));
  EXPECT_EQ(Record(3).total, 5);
  for (int32_t k = 1; k < 16; ++k) EXPECT_EQ(Record(3).area[k], 0) << k;
}

TEST_F(SavedScreen, OnceShowsTheFirstFrameAndItsWindowPerLayer) {
  ShowPicture(19, Rgb(1, 1, 1));
  ShowPicture(20, Rgb(1, 1, 1));
  ASSERT_EQ(Start(19, 75, {60, 10, 5}), 1);
  ASSERT_EQ(Start(20, 75, {60, 10, 5}), 1);
  CCommonEffect* once = manager_->GetEffect(75);
  std::vector<int32_t> shown;
  for (int32_t frame = 0; frame < 20; ++frame) {
    Record(19).frame = frame;
    // Asked before Print, as the first-frame flag is used up by one round: frame 1 is no longer
    // listed, and the window of 5 frames from 10 gives 10 to 14.
    const int put = once->IsPicturePrint(Record(19), 19);
    if (put) shown.push_back(frame);
    once->Print(Record(19), 19);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{0, 10, 11, 12, 13, 14}));
  // Layer 20 has drawn nothing yet: its own flag still asks for the picture.
  Record(20).frame = 3;
  EXPECT_EQ(once->IsPicturePrint(Record(20), 20), 1);
  // After a load the effect starts over.
  once->Restore(Record(19), 19);
  EXPECT_EQ(Record(19).frame, 0);
  EXPECT_EQ(Record(19).total, 60);
  EXPECT_EQ(Record(19).effect, 75);
  // Frame 3 lies outside the window, so only a renewed flag can give 1.
  Record(19).frame = 3;
  EXPECT_EQ(once->IsPicturePrint(Record(19), 19), 1);
}

TEST_F(SavedScreen, NopAndBufferLeaveTheDrawingToTheManagerOrToNobody) {
  ShowPicture(0, Rgb(5, 5, 5));
  ShowPicture(7, Rgb(100, 0, 0), 0, 0, 4, 4, 255);
  ASSERT_EQ(Start(7, 0, {1, 2, 3}), 1);
  // The total stays at this fixed value although the first parameter is 1.
  EXPECT_EQ(Record(7).total, 99999);
  EXPECT_EQ(Record(7).effect, 0);
  EXPECT_EQ(manager_->GetEffect(0)->IsMoving(Record(7), 7), 0);
  DrawFrame();
  EXPECT_EQ(screen_.At(1, 1), Rgb(100, 0, 0));
  ASSERT_EQ(Start(7, 66, {}), 1);
  EXPECT_EQ(Record(7).total, 20);
  EXPECT_EQ(Record(7).active, 1);
  DrawFrame();
  // Layer 0 shows through: layer 7 is active, yet its picture is not put.
  EXPECT_EQ(screen_.At(1, 1), Rgb(5, 5, 5));
}

}  // namespace
}  // namespace tsumugi
