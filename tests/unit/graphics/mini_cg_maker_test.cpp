/*
 * Checks how a full screen is reduced to a thumbnail, how a masked picture is laid over that
 * thumbnail, and two free functions that give a copy count and a picture name. Maker sets the
 * sizes and then the factor, and the resulting exact flag tells which result to expect: averages
 * of whole blocks, or samples taken at scaled positions. The reducer tests fill a screen with
 * values whose averages can be worked out by hand and compare thumbnail pixels with them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/CMiniCGMaker.h"
#include "graphics/CPicture.h"

namespace tsumugi {
namespace {

CMiniCGMaker Maker(int32_t W, int32_t H, int32_t w, int32_t h, int32_t f) {
  CMiniCGMaker m;
  m.screenWidth = W;
  m.screenHeight = H;
  m.thumbnailWidth = w;
  m.thumbnailHeight = h;
  // The factor goes in last, because the exact flag depends on it together with all four sizes,
  // and assigning the size fields does not work the flag out again.
  m.SetFactor(f);
  return m;
}

TEST(MiniCGMaker, FactorChoosesTheReducer) {
  // In the regular exact cases both sides divide evenly, as 800 / 4 = 200 and 600 / 4 = 150. 1024
  // / 6 is 170 and not 132, so that case is general. 801 / 6 is 133 just like 800 / 6, yet the
  // exception does not cover it.
  struct SCase {
    int32_t W, H, w, h, f, exact;
  } cases[] = {
      {800, 600, 132, 100, 6, 1},  // 800 / 6 is 133: the one named exception
      {800, 600, 200, 150, 4, 1},  {800, 600, 160, 120, 5, 1}, {800, 600, 100, 75, 8, 1},  {1024, 768, 132, 100, 6, 0},
      {800, 600, 132, 100, 5, 0},  {800, 600, 132, 100, 0, 0}, {132, 100, 132, 100, 0, 1},  // g = 1 for factors below 1
      {132, 100, 132, 100, -3, 1}, {801, 600, 132, 100, 6, 0},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(Maker(c.W, c.H, c.w, c.h, c.f).exact, c.exact)
        << c.W << "x" << c.H << " " << c.w << "x" << c.h << " f" << c.f;
  }
  // The default sizes and factor must already agree with the default flag, without a call to
  // SetFactor.
  EXPECT_EQ(CMiniCGMaker().exact, 1);
  EXPECT_EQ(CMiniCGMaker().factor, 6);
}

TEST(MiniCGMaker, ExactReducerOnTheStandardScreenSkipsFourColumnsEachSide) {
  CMiniCGMaker m = Maker(800, 600, 132, 100, 6);
  // 132 cells of 6 columns cover 792 of the 800, which leaves 4 on each side. Those margins are
  // white, so a block one column off would show: its red would average (5 x 16 + 255) / 6 = 55
  // instead of about 16.
  std::vector<uint32_t> screen(800 * 600, 0x001020FF);
  for (int y = 0; y < 600; ++y)
    for (int x : {0, 1, 2, 3, 796, 797, 798, 799}) screen[static_cast<size_t>(y * 800 + x)] = 0x00FFFFFF;
  std::vector<uint32_t> thumb(132 * 100, 0xDEADBEEF);
  m.MakeExact(screen.data(), thumb.data());
  // The truncated multiplier gives one less than the true average.
  for (uint32_t p : thumb) ASSERT_EQ(p, 0x000F1FFEu);
}

TEST(MiniCGMaker, ExactReducerAveragesEveryByteOfABlock) {
  // Factors 2, 4 and 8 give the value back unchanged, while 3, 5, 6 and 11 lose one in each
  // nonzero byte. The top byte is averaged like the others: at factor 5 its 0x01 becomes 0.
  struct SCase {
    int32_t f;
    uint32_t value, expected;
  } cases[] = {
      {2, 0xC8C8C8C8, 0xC8C8C8C8},  {4, 0x01020304, 0x01020304}, {8, 0xFF808001, 0xFF808001},
      {3, 0xC8C8C8C8, 0xC7C7C7C7},  {5, 0x01020304, 0x00010203}, {6, 0x00FFFFFF, 0x00FEFEFE},
      {11, 0xFFFFFFFF, 0xFEFEFEFE}, {1, 0x00123456, 0x00123456},  // beyond the 16-bit lanes: the plain average
      {12, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.f);
    const int32_t w = 5, h = 3;
    // The screen is built as a whole number of blocks, so the sizes are exact for any factor in
    // the table and no margin is left over.
    CMiniCGMaker m = Maker(w * c.f, h * c.f, w, h, c.f);
    ASSERT_EQ(m.exact, 1);
    std::vector<uint32_t> screen(static_cast<size_t>(w * h * c.f * c.f), c.value);
    std::vector<uint32_t> thumb(static_cast<size_t>(w * h), 0);
    m.Make(screen.data(), thumb.data());
    for (uint32_t p : thumb) ASSERT_EQ(p, c.expected) << std::hex << p;
  }
}

TEST(MiniCGMaker, ExactReducerKeepsEachBlockInItsCell) {
  // 800 x 600 to 200 x 150 at factor 4: no centring offset; cell (r, c) is the
  // block at (4r, 4c).
  CMiniCGMaker m = Maker(800, 600, 200, 150, 4);
  // All 16 pixels of a block hold the same value, so a block read even one pixel off would mix in
  // its neighbour. Row and column numbers stay below 256 and keep to their own bytes: cell (77,
  // 133) must be 0x4D85.
  std::vector<uint32_t> screen(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      screen[static_cast<size_t>(y * 800 + x)] = static_cast<uint32_t>((y / 4) << 8 | (x / 4));
  std::vector<uint32_t> thumb(200 * 150);
  m.MakeExact(screen.data(), thumb.data());
  for (int r : {0, 1, 77, 149})
    for (int c : {0, 1, 133, 199}) {
      EXPECT_EQ(thumb[static_cast<size_t>(r * 200 + c)], static_cast<uint32_t>(r << 8 | c)) << r << "," << c;
    }
}

TEST(MiniCGMaker, GeneralReducerSamplesCellsAtScaledPositions) {
  CMiniCGMaker m = Maker(1024, 768, 132, 100, 6);
  ASSERT_EQ(m.exact, 0);
  std::vector<uint32_t> screen(1024 * 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      screen[static_cast<size_t>(y * 1024 + x)] =
          static_cast<uint32_t>((y & 0xFF) << 16 | (x & 0xFF) << 8 | 0x80) | 0xFF000000u;
  std::vector<uint32_t> thumb(132 * 100, 0xDEADBEEF);
  m.Make(screen.data(), thumb.data());
  // Cell (1, 3) starts at row 1 x 768 / 100 = 7 and column 3 x 1024 / 132 = 23. The middles of
  // rows 7 to 13 and columns 23 to 29 are the expected 10 and 26. The chosen cells stay clear of
  // the places where the & 0xFF pattern wraps.
  struct SCase {
    int i, j;
    uint32_t red, green;  // averages over rows i*768/100 .. +6 and columns j*1024/132 .. +6
  } cases[] = {{0, 0, 3, 3}, {1, 1, 10, 10}, {2, 0, 18, 3}, {1, 3, 10, 26}, {30, 10, 233, 80}};
  for (const SCase& c : cases) {
    // The top byte is 0 whatever the screen holds there.
    EXPECT_EQ(thumb[static_cast<size_t>(c.i * 132 + c.j)], c.red << 16 | c.green << 8 | 0x80u) << c.i << "," << c.j;
  }
}

TEST(MiniCGMaker, MaskPictureBlendsAsFarAsBothReach) {
  CMiniCGMaker m = Maker(40, 30, 4, 3, 10);
  CPicture picture(6, 2, 1, 0);
  for (int i = 0; i < 12; ++i) {
    picture.WritePixels32()[i] = 0x00FFFFFF;
    picture.mask[i] = 255;
  }
  picture.mask[1] = 128;  // e = 64
  // Beyond the thumbnail's width: black, so a row pitch of the thumbnail's width would show.
  picture.WritePixels32()[4] = picture.WritePixels32()[5] = 0;
  // Black underneath, so the thumbnail's own share of the blend is zero and the results show the
  // picture's share alone.
  std::vector<uint32_t> thumb(12, 0);
  m.BlendPicture(thumb.data(), picture);
  EXPECT_EQ(thumb[0], 0x00FDFDFDu);  // 255 * 127 >> 7
  EXPECT_EQ(thumb[1], 0x007F7F7Fu);  // 255 * 64 >> 7
  EXPECT_EQ(thumb[3], 0x00FDFDFDu);
  EXPECT_EQ(thumb[4], 0x00FDFDFDu);  // the picture's second row starts at its own width
  for (int i = 8; i < 12; ++i) EXPECT_EQ(thumb[static_cast<size_t>(i)], 0u);  // below the picture

  // Pictures without a mask plane, kept as indices or empty change nothing.
  CPicture noMask(4, 3, 0, 0);
  // This one does have a mask plane; it is left out because its pixels are indices.
  CPicture indexed(4, 3, 1, 1);
  CPicture empty;
  for (const CPicture* p : {&noMask, &indexed, &empty}) {
    std::vector<uint32_t> t(12, 0x00123456);
    m.BlendPicture(t.data(), *p);
    EXPECT_EQ(t, std::vector<uint32_t>(12, 0x00123456));
  }
}

TEST(MiniCGMaker, CopyCountStaysInsideSourceAndDestination) {
  // Kind -1 counts width x height, here 10 x 10 = 100, and the other kinds are bounded by the
  // thumbnail's area and the room. A 200 x 150 thumbnail has 30000 pixels but is cut to the room
  // of 13200. The sides -5 and -5 must give 0 although their product is a positive 25.
  struct SCase {
    int32_t kind, width, height, thumbW, thumbH;
    int64_t room, expected;
  } cases[] = {
      {0, 0, 0, 132, 100, 13200, 4800},   {1, 0, 0, 132, 100, 13200, 13200},
      {-1, 10, 10, 132, 100, 13200, 100}, {-2, 0, 0, 132, 100, 13200, 13200},
      {7, 0, 0, 132, 100, 13200, 13200},  {1, 0, 0, 100, 75, 13200, 7500},     // a 100 x 75 thumbnail
      {0, 0, 0, 40, 100, 13200, 4000},    {-2, 0, 0, 200, 150, 13200, 13200},  // a smaller slot
      {-1, -5, -5, 132, 100, 13200, 0},   {1, 0, 0, 0, 100, 13200, 0},
      {1, 0, 0, 132, 100, -1, 0},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(MiniCGCopyCount(c.kind, c.width, c.height, c.thumbW, c.thumbH, c.room), c.expected) << c.kind;
}

// The first two letters name the folder, so a key shorter than two letters gives an empty name.
TEST(MiniCGMaker, SaveMaskKeyNamesItsPicture) {
  EXPECT_EQ(SaveMaskPictureName("ev01a"), "ev\\ev01a");
  EXPECT_EQ(SaveMaskPictureName("bg"), "bg\\bg");
  EXPECT_EQ(SaveMaskPictureName("e"), "");
  EXPECT_EQ(SaveMaskPictureName(""), "");
}

}  // namespace
}  // namespace tsumugi
