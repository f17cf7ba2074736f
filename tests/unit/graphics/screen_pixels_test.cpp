/*
 * Checks how rectangles are clipped to an 800 x 600 screen, and how the list of changed areas
 * drops, stores and totals them until it gives way to a full redraw. The fixture replaces the size
 * in the global screen and empties the global list, so tests do not see each other's rectangles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/ScreenPixels.h"

namespace tsumugi {
namespace {

class DirtyRects : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ScreenPixels;
    ScreenPixels.width = 800;
    ScreenPixels.height = 600;
    DirtyRectList.Clear();
    // Set apart from Clear, so a test starts without a pending full redraw whatever an earlier one
    // left.
    DirtyRectList.fullRedraw = 0;
  }
  void TearDown() override {
    ScreenPixels = saved_;
    DirtyRectList.Clear();
    DirtyRectList.fullRedraw = 1;
  }
  SScreenPixels saved_;
};

TEST_F(DirtyRects, ClipsDropsAndKeepsContainment) {
  // Clipping moves the corner to 0,0 and takes the lost part off the size: 50 - 10 = 40.
  AddDirtyRect(-10, -10, 50, 50);
  ASSERT_EQ(DirtyRectList.count, 1);
  EXPECT_EQ(DirtyRectList.rects[0].x, 0);
  EXPECT_EQ(DirtyRectList.rects[0].y, 0);
  EXPECT_EQ(DirtyRectList.rects[0].w, 40);
  EXPECT_EQ(DirtyRectList.rects[0].h, 40);

  AddDirtyRect(-50, 0, 50, 10);  // x + w <= 0
  AddDirtyRect(800, 0, 10, 10);  // x >= width
  AddDirtyRect(0, 600, 10, 10);
  AddDirtyRect(5, 5, 0, 10);
  AddDirtyRect(0, 0, 40, 40);    // equal counts as inside
  AddDirtyRect(10, 10, 5, 5);    // inside
  EXPECT_EQ(DirtyRectList.count, 1);
  // 40 * 40 = 1600, so the dropped rectangles added nothing to the total.
  EXPECT_EQ(DirtyRectList.area, 1600);

  AddDirtyRect(0, 0, 100, 100);  // contains the first: both listed
  EXPECT_EQ(DirtyRectList.count, 2);
  AddDirtyRect(790, 590, 100, 100);
  EXPECT_EQ(DirtyRectList.rects[2].w, 10);
  EXPECT_EQ(DirtyRectList.rects[2].h, 10);
  EXPECT_EQ(DirtyRectList.fullRedraw, 0);
}

TEST_F(DirtyRects, FullListAndFullAreaTurnIntoFullRedraw) {
  // Each rectangle is a different pixel, so none is dropped as contained and the list fills to
  // 255.
  for (int i = 0; i < 255; ++i) AddDirtyRect(i, 0, 1, 1);
  EXPECT_EQ(DirtyRectList.count, 255);
  EXPECT_EQ(DirtyRectList.fullRedraw, 0);
  AddDirtyRect(300, 300, 1, 1);
  EXPECT_EQ(DirtyRectList.count, 255);
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);

  DirtyRectList.Clear();
  DirtyRectList.fullRedraw = 0;
  // Half the screen, 240,000 of 480,000 pixels; the second half brings the total to the full area.
  AddDirtyRect(0, 0, 400, 600);
  EXPECT_EQ(DirtyRectList.fullRedraw, 0);
  AddDirtyRect(400, 0, 400, 600);
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);
}

// A result of 0 means nothing is visible, and in those cases the values are expected back
// unclipped.
TEST_F(DirtyRects, ClipRectToScreen) {
  struct {
    int32_t x, y, w, h;
    int result;
    int32_t ex, ey, ew, eh;
  } cases[] = {
      {-10, -5, 30, 20, 1, 0, 0, 20, 15},
      {790, 595, 30, 20, 1, 790, 595, 10, 5},
      {0, 0, 0, 5, 0, 0, 0, 0, 5},
      {800, 0, 5, 5, 0, 800, 0, 5, 5},
      {-5, 0, 4, 5, 0, -5, 0, 4, 5},   // x + w < 0
      {-5, 0, 5, 5, 0, -5, 0, 5, 5},   // nothing left after the clip
  };
  for (auto& c : cases) {
    int32_t x = c.x, y = c.y, w = c.w, h = c.h;
    EXPECT_EQ(ClipRectToScreen(&x, &y, &w, &h), c.result) << c.x << "," << c.y;
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
    EXPECT_EQ(w, c.ew);
    EXPECT_EQ(h, c.eh);
  }
}

}  // namespace
}  // namespace tsumugi
