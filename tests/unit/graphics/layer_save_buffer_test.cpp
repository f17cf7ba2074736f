/*
 * Exercises the slots of a buffer that keeps copies of screen rectangles, so that whatever is
 * drawn over them can be undone. The usual path is Alloc to size a slot, Save to copy the
 * rectangle at a position, Paint to cover the whole screen, and Restore to put the copy back;
 * ExpectRestored then checks every visible pixel. Restore also adds to the global DirtyRectList,
 * so the fixture empties that list before each test and puts the earlier contents back afterwards.
 */
#include "graphics/CLayerSaveBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "graphics/CAllPicture.h"
#include "graphics/ScreenPixels.h"
#include "support/TestScreen.h"

namespace tsumugi {
namespace {

constexpr int32_t kW = 16;
constexpr int32_t kH = 8;
constexpr uint32_t kPaint = 0x00ABCDEFu;

// A 16 x 8 screen holding a distinct value per pixel, an empty dirty list and
// the blitter set the puts draw with.
class TheLayerSaveBuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDirty_ = DirtyRectList;
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) screen_.At(x, y) = Original(x, y);
    DirtyRectList.Clear();
    DirtyRectList.fullRedraw = 0;
  }
  void TearDown() override { DirtyRectList = savedDirty_; }

  // The row goes into bits 16 and up, the column into bits 8 to 15, and the low byte is 1: pixel
  // (5, 1) is 0x00010501. The low byte of kPaint is 0xEF, so no original pixel can pass for paint.
  static uint32_t Original(int32_t x, int32_t y) { return 0x00010000u * static_cast<uint32_t>(y) + 0x100u * x + 1; }
  void Paint() { screen_.Fill(kPaint); }
  // Each visible pixel: the original inside [x0, x1) x [y0, y1), the paint elsewhere.
  void ExpectRestored(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    for (int32_t y = 0; y < kH; ++y) {
      for (int32_t x = 0; x < kW; ++x) {
        bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        ASSERT_EQ(screen_.At(x, y), inside ? Original(x, y) : kPaint) << x << ", " << y;
      }
    }
    ASSERT_TRUE(screen_.SpareRowsUntouched());
  }

  testing::CTestScreen screen_{kW, kH};
  std::unique_ptr<CAllPicture> blitters_ = std::make_unique<CAllPicture>();
  CLayerSaveBuffer buffer;

 private:
  SDirtyRectList savedDirty_;
};

TEST_F(TheLayerSaveBuffer, SaveAndRestorePutTheBackgroundBackAndListIt) {
  ASSERT_EQ(buffer.Alloc(3, 4, 2), 1);
  ASSERT_EQ(buffer.Save(3, 5, 1), 1);
  EXPECT_EQ(buffer.saved[3], 1);
  Paint();
  ASSERT_EQ(buffer.Restore(3), 1);
  // 4 x 2 pixels saved at (5, 1) end before column 9 and row 3.
  ExpectRestored(5, 1, 9, 3);
  EXPECT_EQ(buffer.saved[3], 0);
  // One entry after both calls: Restore lists the rectangle, Save does not.
  ASSERT_EQ(DirtyRectList.count, 1);
  EXPECT_EQ(DirtyRectList.rects[0].x, 5);
  EXPECT_EQ(DirtyRectList.rects[0].y, 1);
  EXPECT_EQ(DirtyRectList.rects[0].w, 4);
  EXPECT_EQ(DirtyRectList.rects[0].h, 2);

  // Restored once: a second restore finds nothing saved.
  Paint();
  EXPECT_EQ(buffer.Restore(3), 0);
  // An empty rectangle has no inside, so the whole screen must still be paint.
  ExpectRestored(0, 0, 0, 0);
  EXPECT_EQ(DirtyRectList.count, 1);
}

TEST_F(TheLayerSaveBuffer, UnsavedAndDiscardedSlotsRestoreNothing) {
  EXPECT_EQ(buffer.Restore(0), 0) << "never sized";
  ASSERT_EQ(buffer.Alloc(0, 3, 3), 1);
  EXPECT_EQ(buffer.Restore(0), 0) << "sized, not saved";
  ASSERT_EQ(buffer.Save(0, 2, 2), 1);
  EXPECT_EQ(buffer.Discard(0), 1);
  EXPECT_EQ(buffer.saved[0], 0);
  Paint();
  EXPECT_EQ(buffer.Restore(0), 0) << "discarded";
  ASSERT_EQ(buffer.Save(0, 2, 2), 1);
  // The size is unchanged, yet the saved flag must still be dropped.
  EXPECT_EQ(buffer.Alloc(0, 3, 3), 1);
  EXPECT_EQ(buffer.Restore(0), 0) << "sizing again forgets the saved background";
  ExpectRestored(0, 0, 0, 0);
  EXPECT_EQ(DirtyRectList.count, 0);
}

TEST_F(TheLayerSaveBuffer, ASmallerSizeReusesTheLargerPicture) {
  ASSERT_EQ(buffer.Alloc(5, 6, 4), 1);
  CPicture* large = buffer.pictures[5];
  ASSERT_EQ(buffer.Alloc(5, 3, 2), 1);
  EXPECT_EQ(buffer.pictures[5], large);
  // The capacity stays that of the picture while the size shrinks, and Restore goes by the size:
  // columns 10 to 12, rows 5 and 6.
  EXPECT_EQ(buffer.capacities[5].w, 6);
  EXPECT_EQ(buffer.capacities[5].h, 4);
  EXPECT_EQ(buffer.sizes[5].w, 3);
  EXPECT_EQ(buffer.sizes[5].h, 2);
  ASSERT_EQ(buffer.Save(5, 10, 5), 1);
  Paint();
  ASSERT_EQ(buffer.Restore(5), 1);
  ExpectRestored(10, 5, 13, 7);

  // Wider than the picture in one direction: a new picture of exactly that size.
  ASSERT_EQ(buffer.Alloc(5, 7, 2), 1);
  // The height capacity falls from 4 to 2, so the new picture does not keep the larger of the old
  // and new extents.
  EXPECT_EQ(buffer.capacities[5].w, 7);
  EXPECT_EQ(buffer.capacities[5].h, 2);
  EXPECT_EQ(buffer.pictures[5]->width, 7);
  EXPECT_EQ(buffer.pictures[5]->height, 2);
  EXPECT_EQ(buffer.pictures[5]->loaded, 1);
}

TEST_F(TheLayerSaveBuffer, ABackgroundPartlyOffScreenRestoresOnlyItsVisiblePart) {
  ASSERT_EQ(buffer.Alloc(1, 4, 4), 1);
  ASSERT_EQ(buffer.Save(1, -2, 6), 1);  // columns -2..1, rows 6..9 of an 8-row screen
  ASSERT_EQ(buffer.Alloc(2, 5, 3), 1);
  ASSERT_EQ(buffer.Save(2, 13, -1), 1);  // columns 13..17, rows -1..1
  Paint();
  ASSERT_EQ(buffer.Restore(1), 1);
  ExpectRestored(0, 6, 2, 8);
  // Wipes what slot 1 restored, so the next check sees slot 2 alone.
  Paint();
  // The right edge is exclusive: of the saved columns 13 to 17 the screen shows 13 to 15, and the
  // clip at 15 leaves 13 and 14.
  ClipWindow = {0, 0, kW - 1, kH};  // the put also keeps to the clip window
  ASSERT_EQ(buffer.Restore(2), 1);
  ExpectRestored(13, 0, 15, 2);
}

TEST_F(TheLayerSaveBuffer, SlotsOutsideTheBufferAreRefusedByEveryOperation) {
  // 64 is one past the last slot, 63.
  for (int32_t slot : {-1, 64, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(buffer.Alloc(slot, 4, 4), 0);
    EXPECT_EQ(buffer.Save(slot, 0, 0), 0);
    EXPECT_EQ(buffer.Restore(slot), 0);
    EXPECT_EQ(buffer.Discard(slot), 0);
  }
  for (CPicture* picture : buffer.pictures) EXPECT_EQ(picture, nullptr);
}

TEST_F(TheLayerSaveBuffer, SaveRefusesSlotsWithoutAPositiveSize) {
  EXPECT_EQ(buffer.Save(7, 0, 0), 0) << "never sized";
  for (auto size : {CLayerSaveBuffer::SSize{0, 3}, CLayerSaveBuffer::SSize{3, 0}, CLayerSaveBuffer::SSize{-2, 3}}) {
    // Alloc accepts zero and negative sizes and returns 1; the refusal comes only from Save.
    ASSERT_EQ(buffer.Alloc(7, size.w, size.h), 1);
    EXPECT_EQ(buffer.Save(7, 0, 0), 0) << size.w << " x " << size.h;
    EXPECT_EQ(buffer.saved[7], 0);
  }
}

TEST_F(TheLayerSaveBuffer, ReleaseDeletesEverySlotAndRefusesWhatFollows) {
  ASSERT_EQ(buffer.Alloc(0, 2, 2), 1);
  // Slots 0 and 63 are the two ends, so a release loop that stops short shows up.
  ASSERT_EQ(buffer.Alloc(63, 2, 2), 1);
  ASSERT_EQ(buffer.Save(63, 0, 0), 1);
  buffer.Release();
  EXPECT_EQ(buffer.count, 0);
  EXPECT_EQ(buffer.pictures[0], nullptr);
  EXPECT_EQ(buffer.pictures[63], nullptr);
  // Slot 0 took a size before; with the count at 0 it is refused like a slot out of range.
  EXPECT_EQ(buffer.Alloc(0, 2, 2), 0);
  EXPECT_EQ(buffer.Restore(63), 0);
  EXPECT_EQ(buffer.Discard(0), 0);
}

}  // namespace
}  // namespace tsumugi
