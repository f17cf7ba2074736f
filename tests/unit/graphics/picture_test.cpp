/*
 * Checks how pictures keep their pixel and mask planes, clip copy rectangles, capture the screen,
 * stamp changes and answer hit tests. The screen tests share global state: the fixture points
 * ScreenPixels and ClipWindow at a small buffer of its own, and captures then read from that
 * buffer. The other tests need no screen and work on a picture's own planes. Clipping calls
 * rewrite their six arguments in place, so a test sets them again before each further call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {
namespace {

// A 16 x 8 screen for the capture and clip tests.
class PictureOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    savedScreen_ = ScreenPixels;
    savedClip_ = ClipWindow;
    // Two rows more than the screen's 8 are allocated and stay 0, so a read just past the bottom
    // remains inside the vector.
    screen_.assign(16 * 10, 0);
    // Each visible pixel gets its own value, 0x000007 to 0x7F0007, so a capture shifted by a
    // column or row fails the comparison.
    for (int i = 0; i < 16 * 8; ++i) screen_[i] = 0x00010000u * i + 7;
    ScreenPixels.width = 16;
    ScreenPixels.height = 8;
    ScreenPixels.pixels = screen_.data();
    ClipWindow = {0, 0, 16, 8};
  }
  void TearDown() override {
    // The globals must go back before the fixture dies, because ScreenPixels.pixels points into
    // screen_.
    ScreenPixels = savedScreen_;
    ClipWindow = savedClip_;
  }
  std::vector<uint32_t> screen_;
  SScreenPixels savedScreen_;
  SClipWindow savedClip_;
};

TEST(Picture, PlanesAreAlignedAndOnlyGrow) {
  CPicture p(10, 10, 1, 0);
  EXPECT_EQ(p.loaded, 1);
  EXPECT_EQ(p.hasMask, 1);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p.mask) % 64, 0u);
  EXPECT_EQ((reinterpret_cast<uintptr_t>(p.Indices()) - 128) % 64, 0u);
  const uint8_t* before = p.Indices();
  ASSERT_EQ(p.Resize(4, 4), 1);
  EXPECT_EQ(p.Indices(), before);  // a smaller size keeps the block
  EXPECT_EQ(p.opaqueRight, 4);
  ASSERT_EQ(p.Resize(100, 100), 1);
  // The pixel plane is counted in bytes, 4 a pixel, and the mask in one byte a pixel.
  EXPECT_GE(p.pixelCapacity, 100 * 100 * 4);
  EXPECT_GE(p.maskCapacity, 100 * 100);
  // Every byte of the capacity is usable.
  p.WriteIndices()[p.pixelCapacity - 1] = 1;
  p.Release();
  EXPECT_FALSE(p.HasPixels());
  EXPECT_EQ(p.loaded, 0);
  EXPECT_EQ(p.hasMask, 0);
}

TEST(Picture, ClipToPictureFollowsTheOpaqueRectangle) {
  CPicture p(20, 20, 0, 0);
  p.opaqueLeft = 5;
  p.opaqueRight = 15;
  p.opaqueTop = 2;
  p.opaqueBottom = 18;
  // Across, the source starts 3 columns left of the opaque part: sx 2 becomes 5, dx moves by the
  // same 3 and w drops to 7. Down, 2 rows go at the top, leaving 28, and the bottom edge at 18
  // then cuts h to 18 - 2 = 16.
  int32_t dx = 100, dy = 50, sx = 2, sy = 0, w = 10, h = 30;
  ASSERT_EQ(p.ClipToPicture(&dx, &dy, &sx, &sy, &w, &h), 1);
  EXPECT_EQ(dx, 103);
  EXPECT_EQ(sx, 5);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(dy, 52);
  EXPECT_EQ(sy, 2);
  EXPECT_EQ(h, 16);
  // opaqueRight is exclusive: a source starting at column 15 has nothing left to draw.
  dx = 0, dy = 0, sx = 15, sy = 2, w = 4, h = 4;
  EXPECT_EQ(p.ClipToPicture(&dx, &dy, &sx, &sy, &w, &h), 0);
}

TEST_F(PictureOnScreen, ClipToScreenMovesTheSource) {
  CPicture p(10, 10, 0, 0);
  int32_t dx = -3, dy = -2, sx = 0, sy = 0, w = 10, h = 10;
  ASSERT_EQ(p.ClipToScreen(&dx, &dy, &sx, &sy, &w, &h), 1);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(sx, 3);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(sy, 2);
  EXPECT_EQ(h, 8);  // 10 - 2, then cut to the 8-row screen
  dx = 12, dy = 0, sx = 0, sy = 0, w = 10, h = 4;
  ASSERT_EQ(p.ClipToScreen(&dx, &dy, &sx, &sy, &w, &h), 1);
  // Only columns 12 to 15 are left before the right edge at 16.
  EXPECT_EQ(w, 4);
  // A destination exactly at the right edge draws nothing.
  dx = 16, dy = 0, sx = 0, sy = 0, w = 4, h = 4;
  EXPECT_EQ(p.ClipToScreen(&dx, &dy, &sx, &sy, &w, &h), 0);
  EXPECT_EQ(w, 0);
  // The height is zeroed too, although only the horizontal range missed the screen.
  EXPECT_EQ(h, 0);
}

TEST_F(PictureOnScreen, CapturesTheScreen) {
  CPicture p(4, 3, 0, 0);
  p.hasMask = 1;
  ASSERT_EQ(p.GetScreenRect(2, 1, -1, -1), 1);
  EXPECT_EQ(p.Pixels32()[0], screen_[1 * 16 + 2]);
  // Column 2 + 3 and row 1 + 2 of the screen. The -1 sizes thus reach the last pixel of the 4 x 3
  // picture.
  EXPECT_EQ(p.Pixels32()[2 * 4 + 3], screen_[3 * 16 + 5]);
  EXPECT_EQ(p.hasMask, 0);

  // A negative origin leaves the first columns of the picture untouched.
  p.WritePixels32()[0] = 0xABCDEF;
  ASSERT_EQ(p.GetScreenRect(-1, 0, 4, 3), 1);
  EXPECT_EQ(p.Pixels32()[0], 0xABCDEFu);
  EXPECT_EQ(p.Pixels32()[1], screen_[0]);
  // Origins anywhere in the 32-bit range capture nothing off the screen.
  for (const auto& [x, y] : {std::pair{INT32_MIN, 0}, {0, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}, {-4, 0}, {16, 0}}) {
    // -4 with a width of 4 ends exactly at column 0, and 16 starts exactly at the right edge. At
    // INT32_MAX, adding the size would overflow 32 bits.
    EXPECT_EQ(p.GetScreenRect(x, y, 4, 3), 0) << x << ", " << y;
  }

  CPicture whole;
  ASSERT_EQ(whole.GetScreen(), 1);
  EXPECT_EQ(whole.width, 16);
  EXPECT_EQ(whole.Pixels32()[16 * 8 - 1], screen_[16 * 8 - 1]);

  CPicture indexed(4, 4, 0, 1);
  // A result of 0 does not mean the picture is unchanged: its size has already been replaced.
  EXPECT_EQ(indexed.GetScreen(), 0);
  EXPECT_EQ(indexed.width, 16);  // resized, nothing captured
}

TEST_F(PictureOnScreen, FillsOutFromTheScreenRoundItsOwnPixels) {
  CPicture p(3, 2, 1, 0);
  // These values lie above every screen pixel's, so the two sources cannot be confused.
  for (int i = 0; i < 6; ++i) p.WritePixels32()[i] = 0xFF0000u + i;
  ASSERT_EQ(p.FillOutFromScreen(), 1);
  ASSERT_EQ(p.width, 16);
  ASSERT_EQ(p.height, 8);
  EXPECT_EQ(p.hasMask, 0);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The old rows were 3 pixels long and the new ones are 16, so the pixel once at index 3 must
      // now be at index 16.
      const uint32_t want = x < 3 && y < 2 ? 0xFF0000u + y * 3 + x : screen_[y * 16 + x];
      ASSERT_EQ(p.Pixels32()[y * 16 + x], want) << x << ", " << y;
    }
  }
  // A picture as large as the screen is left as it is.
  CPicture large(20, 10, 0, 0);
  large.WritePixels32()[0] = 0x123456;
  ASSERT_EQ(large.FillOutFromScreen(), 1);
  EXPECT_EQ(large.width, 20);
  EXPECT_EQ(large.Pixels32()[0], 0x123456u);
}

TEST(Picture, OnlyWritesAndNewPlanesMoveThePixelStamp) {
  CPicture a(4, 4, 0, 0), b(4, 4, 0, 0);
  // Stamps differ between pictures as well, even for two of the same size.
  EXPECT_NE(a.PixelStamp(), b.PixelStamp());
  uint64_t last = a.PixelStamp();
  // Reads leave the stamp; each of these moves it to a number not seen before.
  (void)a.Pixels32();
  (void)a.Indices();
  (void)a.HitTest(1, 1);
  EXPECT_EQ(a.PixelStamp(), last);
  const std::pair<const char*, void (*)(CPicture&)> moves[] = {
      {"writable pixels", [](CPicture& p) { p.WritePixels32()[0] = 1; }},
      {"writable indices", [](CPicture& p) { (void)p.WriteIndices(); }},
      {"resize", [](CPicture& p) { p.Resize(3, 3); }},
      {"larger plane", [](CPicture& p) { p.AllocPixels(int64_t{1} << 16); }},
      {"release", [](CPicture& p) { p.Release(); }},
  };
  // The moves run in order on the same picture, with release last. The indices case drops its
  // pointer unwritten: asking for write access is enough to move the stamp.
  for (const auto& [what, move] : moves) {
    move(a);
    EXPECT_GT(a.PixelStamp(), last) << what;
    EXPECT_NE(a.PixelStamp(), b.PixelStamp()) << what;
    last = a.PixelStamp();
  }
}

TEST(Picture, HitTestUsesKeyOrMask) {
  CPicture p(3, 2, 0, 0);
  uint32_t px[] = {5, 5, 9, 5, 1, 5};
  std::copy(px, px + 6, p.WritePixels32());
  // Pixels of value 5 miss; the 9 at (2, 0) and the 1 at (1, 1) hit.
  EXPECT_EQ(p.HitTest(0, 0), 0);
  EXPECT_EQ(p.HitTest(2, 0), 1);
  EXPECT_EQ(p.HitTest(1, 1), 1);
  EXPECT_EQ(p.HitTest(3, 0), 0);
  EXPECT_EQ(p.HitTest(-1, 0), 0);

  p.AllocMask(6);
  p.maskInFile = 1;
  uint8_t m[] = {0, 255, 0, 0, 0, 1};
  std::copy(m, m + 6, p.mask);
  // The mask now decides instead of the colour: the 5 at (1, 0) hits and the 9 at (2, 0) misses. A
  // mask value of 1 already counts as a hit.
  EXPECT_EQ(p.HitTest(1, 0), 1);
  EXPECT_EQ(p.HitTest(2, 0), 0);
  EXPECT_EQ(p.HitTest(2, 1), 1);
}

}  // namespace
}  // namespace tsumugi
