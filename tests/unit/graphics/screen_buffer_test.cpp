/*
 * Takes one CScreenBuffer through create, repeated create and repeated release, checking the
 * global screen, clip window and drawing objects after the main steps.
 */
#include <gtest/gtest.h>

#include "graphics/CScreenBuffer.h"
#include "graphics/ScreenPixels.h"
#include "graphics/blitters/CMaskBlt.h"
#include "graphics/fills/CBoxFill.h"
#include "graphics/filters/CFade.h"

namespace tsumugi {
namespace {

TEST(ScreenBuffer, CreatesABlackFrameAndTheDrawingSets) {
  // Create overwrites these globals, so they are saved here for the tests that run later in the
  // process.
  SScreenPixels savedScreen = ScreenPixels;
  SClipWindow savedClip = ClipWindow;
  {
    CScreenBuffer screen;
    screen.Create(32, 16, 0);
    ASSERT_NE(ScreenPixels.pixels, nullptr);
    EXPECT_EQ(ScreenPixels.width, 32);
    EXPECT_EQ(ScreenPixels.height, 16);
    EXPECT_EQ(ClipWindow.right, 32);
    EXPECT_EQ(ClipWindow.bottom, 16);
    // Black in every pixel, the two spare rows included.
    for (int i = 0; i < 32 * 18; ++i) ASSERT_EQ(ScreenPixels.pixels[i], 0u) << i;
    EXPECT_NE(ScreenPixels.spanTable, nullptr);
    EXPECT_NE(TheMaskBlt, nullptr);
    EXPECT_NE(TheFade, nullptr);
    EXPECT_NE(TheBoxFill, nullptr);
    screen.Create(64, 64, 0);  // a second call changes nothing
    EXPECT_EQ(ScreenPixels.width, 32);
    screen.Release();
    EXPECT_EQ(ScreenPixels.pixels, nullptr);
    EXPECT_EQ(TheMaskBlt, nullptr);
    EXPECT_EQ(TheFade, nullptr);
    EXPECT_EQ(TheBoxFill, nullptr);
    screen.Release();  // twice is harmless
  }
  // Restored after the inner scope, so the screen's destructor has already run and cannot disturb
  // them.
  ScreenPixels = savedScreen;
  ClipWindow = savedClip;
}

}  // namespace
}  // namespace tsumugi
