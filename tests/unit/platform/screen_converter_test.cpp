#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/CScreenConverter.h"
#include "platform/CSurfaceChanges.h"

namespace tsumugi {
namespace {

constexpr uint8_t kUntouched = 0xEE;

// A screen of w x h pixels and a surface of clipW x clipH pixels of bpp bytes,
// both sized exactly so that any access past them is caught.
struct SConversion {
  SConversion(int32_t w, int32_t h, int32_t clipW, int32_t clipH, int32_t bytesPerPixel, uint32_t fill)
      : screen(size_t(w) * size_t(h), fill), surface(size_t(clipW) * size_t(clipH) * size_t(bytesPerPixel), kUntouched),
        bpp(bytesPerPixel) {
    converter.screen = screen.data();
    converter.screenPitch = w * 4;
    converter.screenWidth = w;
    converter.screenHeight = h;
    converter.surface = surface.data();
    converter.surfacePitch = clipW * bytesPerPixel;
    converter.SetTarget(clipW, clipH, 0, 0);
  }
  // The surface columns of row 0 that were written.
  std::vector<int32_t> WrittenColumns() const {
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < converter.clipWidth; ++x) {
      for (int32_t b = 0; b < bpp; ++b) {
        if (surface[size_t(x * bpp + b)] != kUntouched) {
          columns.push_back(x);
          break;
        }
      }
    }
    return columns;
  }
  uint16_t Word(int32_t x) const { return uint16_t(surface[size_t(2 * x)] | surface[size_t(2 * x + 1)] << 8); }

  std::vector<uint32_t> screen;
  std::vector<uint8_t> surface;
  int32_t bpp;
  CScreenConverter converter;
};

std::vector<int32_t> Range(int32_t from, int32_t to) {
  std::vector<int32_t> r;
  for (int32_t i = from; i < to; ++i) r.push_back(i);
  return r;
}

TEST(ScreenConverter, StartsWithStandardFormats) {
  CScreenConverter c;
  EXPECT_EQ(c.is565, 1);
  EXPECT_EQ(c.standardOrder24, 1);
  EXPECT_EQ(c.standardOrder32, 1);
  EXPECT_EQ(c.mmxFlag, HasMMX());
}

TEST(ScreenConverter, SixteenBitPacking) {
  struct SCase {
    uint32_t pixel;
    uint16_t as565;
    uint16_t as555;
  } cases[] = {
      {0x00FFFFFF, 0xFFFF, 0x7FFF},
      {0x00808080, 0x8410, 0x4210},
      {0x00F80408, 0xF821, 0x7C01},  // red high, green's low bits, blue low
      {0xFF000000, 0x0000, 0x0000},  // the unused top byte is ignored
  };
  for (const SCase& c : cases) {
    for (int is565 : {1, 0}) {
      SConversion t(8, 1, 8, 1, 2, c.pixel);
      t.converter.is565 = is565;
      ASSERT_EQ(t.converter.Convert(16, 0, 0, 8, 1), 1);
      for (int32_t x = 0; x < 8; ++x) {
        EXPECT_EQ(t.Word(x), is565 ? c.as565 : c.as555) << std::hex << c.pixel << " x " << x;
      }
    }
  }
}

TEST(ScreenConverter, AlignsToEightPixelsAndClips) {
  struct SCase {
    int32_t x, w, offsetX;
    std::vector<int32_t> written;  // surface columns
    const char* why;
  } cases[] = {
      {3, 5, 0, Range(0, 8), "5 wide at x 3 becomes the group 0-7"},
      {-4, 20, 0, Range(0, 16), "widened to 24 from -8, cut at the screen's left edge"},
      {8, 1, 0, Range(8, 16), "one pixel converts its whole group"},
      {28, 10, 0, Range(24, 32), "cut at the screen's right edge"},
      {0, 8, 3, Range(3, 11), "an offset of 3 leaves 13 pixels, one whole group of 8"},
      {0, 32, 24, Range(24, 40), "cut at the clip width"},
      {40, 8, 0, {}, "right of the screen"},
      {5, 0, 0, Range(0, 8), "an empty width inside a group still converts the group"},
  };
  for (const SCase& c : cases) {
    SConversion t(32, 2, 40, 2, 2, 0x00FFFFFF);
    t.converter.SetTarget(40, 2, c.offsetX, 0);
    int result = t.converter.To16(c.x, 0, c.w, 1);
    EXPECT_EQ(t.WrittenColumns(), c.written) << c.why;
    EXPECT_EQ(result, c.written.empty() ? 0 : 1) << c.why;
    // Only row 0 was asked for.
    for (size_t i = 40 * 2; i < t.surface.size(); ++i) ASSERT_EQ(t.surface[i], kUntouched) << c.why;
  }
}

TEST(ScreenConverter, RowsFollowThePitchesAndClipVertically) {
  // Screen 8 x 3 of distinct pixels into a 16 x 4 surface at (8, 2): only row
  // 0 and 1 of the screen fit below the offset.
  SConversion t(8, 3, 16, 4, 4, 0);
  for (uint32_t i = 0; i < t.screen.size(); ++i) t.screen[i] = 0x00010000u * i + 7;
  t.converter.SetTarget(16, 4, 8, 2);
  ASSERT_EQ(t.converter.To32(0, 0, 8, 3), 1);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      uint32_t v;
      std::memcpy(&v, &t.surface[size_t((y * 16 + x) * 4)], 4);
      bool inside = y >= 2 && x >= 8;
      if (inside) {
        EXPECT_EQ(v, t.screen[size_t((y - 2) * 8 + (x - 8))]) << x << "," << y;
      } else {
        EXPECT_EQ(v, 0xEEEEEEEEu) << x << "," << y;
      }
    }
  }
}

TEST(ScreenConverter, ByteOrdersOfTwentyFourAndThirtyTwoBits) {
  struct SCase {
    int32_t bits;
    int32_t standard;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {24, 1, {0x33, 0x22, 0x11}},
      {24, 0, {0x11, 0x22, 0x33}},
      {32, 1, {0x33, 0x22, 0x11, 0x00}},
      {32, 0, {0x11, 0x22, 0x33, 0x00}},
  };
  for (const SCase& c : cases) {
    int32_t bpp = c.bits / 8;
    SConversion t(8, 1, 8, 1, bpp, 0xAB112233);
    t.converter.standardOrder24 = c.standard;
    t.converter.standardOrder32 = c.standard;
    ASSERT_EQ(t.converter.Convert(c.bits, 0, 0, 8, 1), 1);
    for (int32_t x = 0; x < 8; ++x) {
      std::vector<uint8_t> got(t.surface.begin() + x * bpp, t.surface.begin() + (x + 1) * bpp);
      // The standard 32-bit copy keeps the screen's top byte as it is.
      std::vector<uint8_t> want = c.bytes;
      if (c.bits == 32 && c.standard) want[3] = 0xAB;
      EXPECT_EQ(got, want) << c.bits << " bits, standard " << c.standard << ", x " << x;
    }
  }
}

TEST(ScreenConverter, SwappedPairsStayInsideTheScreenAndTheClip) {
  // An odd offset makes the destination start odd with the source at the
  // screen's left edge, and the width odd at its right edge: the pair
  // widening has no pixel to take on either side. The buffers are exact, so
  // a read or write past them is caught.
  SConversion t(5, 1, 6, 1, 4, 0x00102030);
  t.converter.standardOrder32 = 0;
  t.converter.SetTarget(6, 1, 1, 0);
  ASSERT_EQ(t.converter.To32(0, 0, 5, 1), 1);
  EXPECT_EQ(t.WrittenColumns(), Range(1, 6));
  EXPECT_EQ(t.surface[4], 0x10);  // red first
  EXPECT_EQ(t.surface[6], 0x30);

  // Inside the buffers an odd width takes one more pixel on the right.
  SConversion u(8, 1, 8, 1, 4, 0x00102030);
  u.converter.standardOrder32 = 0;
  ASSERT_EQ(u.converter.To32(0, 0, 8, 1), 1);
  EXPECT_EQ(u.WrittenColumns(), Range(0, 8));
}

TEST(ScreenConverter, OtherDepthsAndMissingBuffersConvertNothing) {
  for (int32_t bits : {0, 8, 15, 31, 64}) {
    SConversion t(8, 1, 8, 1, 4, 0x00FFFFFF);
    EXPECT_EQ(t.converter.Convert(bits, 0, 0, 8, 1), 0) << bits;
    EXPECT_TRUE(t.WrittenColumns().empty()) << bits;
  }
  SConversion t(8, 1, 8, 1, 4, 0x00FFFFFF);
  t.converter.surface = nullptr;
  EXPECT_EQ(t.converter.Convert(32, 0, 0, 8, 1), 0);
  // Sizes far past the 32-bit range clip instead of wrapping.
  SConversion u(8, 1, 8, 1, 4, 0x00FFFFFF);
  EXPECT_EQ(u.converter.Convert(32, 0x7FFFFFF0, 0, 0x7FFFFFFF, 1), 0);
  EXPECT_EQ(u.converter.Convert(32, -0x7FFFFFF8, 0, 0x7FFFFFFF, 1), 1);
  EXPECT_EQ(u.WrittenColumns(), Range(0, 8));
}

TEST(ScreenConverter, WritesAndNotesOnlyWhatDiffersFromTheSurface) {
  // Rows of every length around the compare's 64-pixel blocks, each changed
  // over a random span (or not at all) between two passes.
  const int32_t w = 200, h = 40;
  SConversion t(w, h, w, h, 4, 0);
  uint32_t seed = 3;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (uint32_t& p : t.screen) p = next();
  CSurfaceChanges changes;
  changes.Reset(w, h);
  t.converter.changes = &changes;
  ASSERT_EQ(t.converter.To32(0, 0, w, h), 1);
  for (int round = 0; round < 10; ++round) {
    changes.Clear();
    std::vector<std::pair<int32_t, int32_t>> want(h, {0, 0});
    for (int32_t y = 0; y < h; ++y) {
      if (next() % 4 == 0) continue;
      const int32_t a = int32_t(next() % w), b = a + 1 + int32_t(next() % (w - a));
      // The first and the last pixel of the span differ; those between may.
      for (int32_t x = a; x < b; ++x) {
        const bool edge = x == a || x == b - 1;
        t.screen[size_t(y) * w + x] ^= edge ? (next() | 1u) : (next() % 2 ? next() : 0u);
      }
      want[size_t(y)] = {a, b};
    }
    std::vector<uint8_t> before = t.surface;
    ASSERT_EQ(t.converter.To32(0, 0, w, h), 1);
    EXPECT_EQ(std::memcmp(t.surface.data(), t.screen.data(), t.surface.size()), 0);
    for (int32_t y = 0; y < h; ++y) {
      // Each row alone, the rows around it cut away.
      std::vector<SRect> rects;
      ASSERT_TRUE(changes.Collect(0, y, w, 1, &rects));
      if (want[size_t(y)].first == want[size_t(y)].second) {
        EXPECT_TRUE(rects.empty()) << "row " << y;
        continue;
      }
      ASSERT_EQ(rects.size(), 1u) << "row " << y;
      EXPECT_EQ(rects[0].left, want[size_t(y)].first) << "row " << y;
      EXPECT_EQ(rects[0].right, want[size_t(y)].second) << "row " << y;
      EXPECT_EQ(rects[0].top, 0);
      EXPECT_EQ(rects[0].bottom, 1);
    }
  }
  // A pass over a surface that holds the frame notes nothing.
  changes.Clear();
  ASSERT_EQ(t.converter.To32(0, 0, w, h), 1);
  std::vector<SRect> rects;
  EXPECT_TRUE(changes.Collect(0, 0, w, h, &rects));
  EXPECT_TRUE(rects.empty());
  // Another depth notes all it converted.
  SConversion u(16, 2, 16, 2, 2, 0x00FFFFFF);
  CSurfaceChanges all;
  all.Reset(16, 2);
  all.Clear();
  u.converter.changes = &all;
  ASSERT_EQ(u.converter.To16(0, 0, 16, 2), 1);
  ASSERT_TRUE(all.Collect(0, 0, 16, 2, &rects));
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].right, 16);
  EXPECT_EQ(rects[0].bottom, 2);
}

}  // namespace
}  // namespace tsumugi
