/*
 * Pins down what the blitters draw, from single pixels worked out by hand, through whole
 * rectangles and scaled puts, to the row kernels beneath them. The drawing calls name no target: a
 * CTestScreen has to be created first, the blitter then draws onto it, and the test reads the
 * pixels back. The later tests lean on slower definitions instead of fixed values, running the
 * same random rows through the scalar kernels and through the SSE2 and AVX2 forms and demanding
 * identical buffers. Random generators have fixed seeds, so a failing row comes back on the next
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "graphics/CAllPicture.h"
#include "graphics/blitters/BlendRows.h"
#include "graphics/blitters/StretchRows.h"
#include "support/TestScreen.h"

namespace tsumugi {
namespace {

using testing::CTestScreen;

// --- exact values of one pixel -------------------------------------------------
//
// The picture is two pixels {key, s} with the mask {0, m}; the screen is two
// pixels of d. Each case draws picture pixel 1 onto screen pixel 1.
constexpr uint32_t kKey = 0x00010203u;

// One blend with its inputs and its result. s is the picture pixel drawn, d the colour the screen
// starts with and m the mask byte; blitters without a mask ignore m, so those cases leave it at 0
// unless the value matters.
struct SPixelCase {
  // Shown by SCOPED_TRACE when the case fails, because all cases share the same assertions.
  const char* what;
  uint32_t s, d;
  uint8_t m;
  uint32_t expect;
  // Receives both two-element planes, so a keyed blitter can read its key from pixel 0 although
  // the rectangle covers pixel 1 alone.
  std::function<void(const uint32_t* pixels, const uint8_t* mask)> blit;
};

// Destination (1, 0), source (1, 0), size 1 x 1. It has to be a macro because it supplies six
// separate arguments in the middle of a call; the 2, 1 after the planes is the picture's size.
#define AT_ONE 1, 0, 1, 0, 1, 1

// Expected values can be followed by hand. At 33 % the weight is 33 * 256 / 100 = 84, so 255 of
// the picture gives 255 * 84 >> 8 = 83 (0x53) and 255 of the screen gives 255 * 172 >> 8 = 171
// (0xAB). Small differences between the blitters are deliberate expectations here, so do not level
// them out when touching a shared helper.
std::vector<SPixelCase> PixelCases() {
  // Dark enough that its luminance comes out as 0, which selects the table's first entry. Red and
  // green are 0 and stay 0 under the scaling, while blue runs up to 255.
  static const uint32_t kBlue8 = 0x00000008u;
  // The screen's share differs by family. Mask 1 in CMaskBlt leaves 255 parts of 256, so white
  // stays at 255 * 255 >> 8 = 254; RedMaskBlt at mask 128 leaves 127 parts, so green is 255 * 127
  // >> 8 = 126 (0x7E) and red is 96 + 126 = 222 (0xDE).
  return {
      {"mask 128 over black halves white with two shifts", 0x00FFFFFF, 0, 128, 0x007F7F7F,
       [](auto* p, auto* m) { CMaskBlt().Blt(AT_ONE, p, m, 2, 1); }},
      {"mask 1 keeps 256 - m for the screen", 0, 0x00FFFFFF, 1, 0x00FEFEFE,
       [](auto* p, auto* m) { CMaskBlt().Blt(AT_ONE, p, m, 2, 1); }},
      {"mask 255 copies, bits 24-31 too", 0xFF123456, 0x00FFFFFF, 255, 0xFF123456,
       [](auto* p, auto* m) { CMaskBlt().Blt(AT_ONE, p, m, 2, 1); }},
      {"mask 0 skips", 0xFF123456, 0x00ABCDEF, 0, 0x00ABCDEF,
       [](auto* p, auto* m) { CMaskBlt().Blt(AT_ONE, p, m, 2, 1); }},
      {"translucent 50 % of white over black", 0x00FFFFFF, 0, 0, 0x007F7F7F,
       [](auto* p, auto*) { CTransLucentBlt0().Blt(AT_ONE, p, 2, 1, 50); }},
      {"translucent 33 % truncates the weight to 84", 0x00FFFF00, 0x000000FF, 0, 0x005353AB,
       [](auto* p, auto*) { CTransLucentBlt().Blt(AT_ONE, p, 2, 1, 33); }},
      {"keyed translucent skips the key", kKey, 0x00FFFFFF, 0, 0x00FFFFFF,
       [](auto* p, auto*) { CTransLucentBlt2().Blt(AT_ONE, p, 2, 1, 50); }},
      {"keyed translucent at 0 % draws nothing", 0, 0x00FFFFFF, 0, 0x00FFFFFF,
       [](auto* p, auto*) { CTransLucentBlt2().Blt(AT_ONE, p, 2, 1, 0); }},
      {"mask x 100 % at m 255 copies", 0x00123456, 0x00FFFFFF, 255, 0x00123456,
       [](auto* p, auto* m) { CTransLucentBlt3().Blt(AT_ONE, p, m, 2, 1, 100); }},
      {"mask x 100 % at m 1 weighs 1 against 254", 0x00FFFFFF, 0x00FFFFFF, 1, 0x00FEFEFE,
       [](auto* p, auto* m) { CTransLucentBlt3().Blt(AT_ONE, p, m, 2, 1, 100); }},
      {"mask 128 x 50 % weighs 64", 0x00FFFFFF, 0, 128, 0x003F3F3F,
       [](auto* p, auto* m) { CTransLucentBlt3().Blt(AT_ONE, p, m, 2, 1, 50); }},
      {"add saturates per channel", 0x00C08040, 0x00804020, 0, 0x00FFC060,
       [](auto* p, auto*) { CAddBlt().Blt(AT_ONE, p, 2, 1); }},
      {"add 50 % through mask 255", 0x00808080, 0x00101010, 255, 0x004F4F4F,
       [](auto* p, auto* m) { CAddSubBlt().Blt(AT_ONE, p, m, 2, 1, 50); }},
      {"add 50 % through mask 128", 0x00808080, 0x00101010, 128, 0x00303030,
       [](auto* p, auto* m) { CAddSubBlt().Blt(AT_ONE, p, m, 2, 1, 50); }},
      {"subtract 50 % through mask 255", 0x00808080, 0x00505050, 255, 0x000F0F0F,
       [](auto* p, auto* m) { CAddSubBlt().Blt(AT_ONE, p, m, 2, 1, -50); }},
      {"add 50 % without a mask", 0x00808080, 0x00101010, 0, 0x00505050,
       [](auto* p, auto*) { CAddSubBlt().Blt(AT_ONE, p, nullptr, 2, 1, 50); }},
      {"colour offset +100 -50 0 at 100 %", 0x00808080, 0, 0, 0x00E44E80,
       [](auto* p, auto*) { CColorAddBlt().Blt(AT_ONE, p, nullptr, 2, 1, 0, 100, -50, 0, 100); }},
      {"colour offset at 50 % without key", 0x00808080, 0, 0, 0x00722740,
       [](auto* p, auto*) { CColorAddBlt().Blt(AT_ONE, p, nullptr, 2, 1, 0, 100, -50, 0, 50); }},
      {"colour offset through mask 255 x 50 % weighs 127 against 128", 0x00808080, 0, 255, 0x0071263F,
       [](auto* p, auto* m) { CColorAddBlt().Blt(AT_ONE, p, m, 2, 1, 1, 100, -50, 0, 50); }},
      {"colour offset skips the key", kKey, 0x00FFFFFF, 0, 0x00FFFFFF,
       [](auto* p, auto*) { CColorAddBlt().Blt(AT_ONE, p, nullptr, 2, 1, 1, 100, -50, 0, 100); }},
      {"grey is the green channel", 0xFF102030, 0x00FFFFFF, 0, 0x00202020,
       [](auto* p, auto*) { GreyBlitter().GreyBltBeta(AT_ONE, p, 2, 1); }},
      {"keyed grey skips the key", kKey, 0x00FFFFFF, 0, 0x00FFFFFF,
       [](auto* p, auto*) { GreyBlitter().GreyBltKey(AT_ONE, p, 2, 1); }},
      {"masked grey of white is 253 in all four bytes", 0x00FFFFFF, 0, 255, 0xFDFDFDFD,
       [](auto* p, auto* m) { GreyBlitter().GreyMaskBlt(AT_ONE, p, m, 2, 1); }},
      {"masked grey at 128", 0x00FFFFFF, 0, 128, 0x7E7E7E7E,
       [](auto* p, auto* m) { GreyBlitter().GreyMaskBlt(AT_ONE, p, m, 2, 1); }},
      {"red only", 0x00C08040, 0, 0, 0x00C00000, [](auto* p, auto*) { RedBlitter().RedBltKey(AT_ONE, p, 2, 1); }},
      {"red through mask 128 against 255 - m", 0x00C08040, 0x00FFFFFF, 128, 0x00DE7E7E,
       [](auto* p, auto* m) { RedBlitter().RedMaskBlt(AT_ONE, p, m, 2, 1); }},
      {"partial grey 256 of white", 0x00FFFFFF, 0x00123456, 0, 0xFDFDFDFD,
       [](auto* p, auto*) { LayerGreyBlitter().LayerGreyBlt(AT_ONE, p, 2, 1, 256); }},
      {"partial grey 128 of red", 0x00FF0000, 0x00123456, 0, 0x25A52525,
       [](auto* p, auto*) { LayerGreyBlitter().LayerGreyBlt(AT_ONE, p, 2, 1, 128); }},
      {"partial grey through mask 128 weighs m + 1", 0x00FFFFFF, 0, 128, 0x7F7F7F7F,
       [](auto* p, auto* m) { LayerGreyBlitter().LayerGreyMaskBlt(AT_ONE, p, m, 2, 1, 256); }},
      {"sepia 256 with white tint on white gives 252", 0x00FFFFFF, 0, 0, 0x00FCFCFC,
       [](auto* p, auto*) { LayerSepiaBlitter().LayerSepiaBlt(AT_ONE, p, 2, 1, 256, 255, 255, 255); }},
      {"sepia through mask 255", 0x00FFFFFF, 0x00123456, 255, 0x00FC7E3F,
       [](auto* p, auto* m) { LayerSepiaBlitter().LayerSepiaMaskBlt(AT_ONE, p, m, 2, 1, 256, 255, 128, 64); }},
      {"luminance onto a black-looking blue uses the table's entry 0", 0x00FFFFFF, kBlue8, 0, 0x000000FF,
       [](auto* p, auto*) { CYUVChangeBlt().Blt(p, nullptr, 0, 0, AT_ONE, 2, 1); }},
      {"luminance of grey 64 onto grey 128", 0x00404040, 0x00808080, 0, 0x003F3F3F,
       [](auto* p, auto*) { CYUVChangeBlt().Blt(p, nullptr, 0, 0, AT_ONE, 2, 1); }},
      {"luminance through mask 128", 0x00404040, 0x00808080, 128, 0x005F5F5F,
       [](auto* p, auto* m) { CYUVChangeBlt().Blt(p, m, 0, 0, AT_ONE, 2, 1); }},
      {"luminance skips mask 0", 0x00404040, 0x00808080, 0, 0x00808080,
       [](auto* p, auto* m) { CYUVChangeBlt().Blt(p, m, 0, 0, AT_ONE, 2, 1); }},
      {"keyed copy skips pixel (0, 0) of the plane", kKey, 0x00FFFFFF, 0, 0x00FFFFFF,
       [](auto* p, auto*) { CBlt().Blt(AT_ONE, p, 2, 1); }},
      {"keyed copy compares bits 24-31 too", kKey | 0x01000000u, 0x00FFFFFF, 0, kKey | 0x01000000u,
       [](auto* p, auto*) { CBlt().Blt(AT_ONE, p, 2, 1); }},
  };
}

// Runs each case on a screen of its own, so nothing drawn by one case can hide a missing write in
// the next.
TEST(Blitter, ExactPixelValues) {
  for (const SPixelCase& c : PixelCases()) {
    SCOPED_TRACE(c.what);
    // Must exist before the blit, being its target, and is filled with d so that a skipped pixel
    // reads back as d.
    CTestScreen screen(2, 1, c.d);
    // Pixel 0 holds the key that the keyed blitters compare against. A case whose s is kKey
    // therefore expects the screen to stay as it was.
    const uint32_t pixels[2] = {kKey, c.s};
    const uint8_t mask[2] = {0, c.m};
    c.blit(pixels, mask);
    EXPECT_EQ(screen.At(1, 0), c.expect) << std::hex << screen.At(1, 0);
    // The neighbour to the left lies outside the rectangle, so a blitter that started one column
    // early would be noticed here.
    EXPECT_EQ(screen.At(0, 0), c.d);
    EXPECT_TRUE(screen.SpareRowsUntouched());
  }
}

// CChangeTransLucentBlt turns percentages into weights of 256 by rounding to nearest, unlike the
// truncation seen at 33 % above. 1 % is 2.56 and becomes 3, and 255 * 3 >> 8 = 2; truncating to
// weight 2 would give 1.
TEST(Blitter, CrossFadeWeightsRoundToNearest) {
  // a and b are the colours of the two pictures, d the screen before the blend. The masks count
  // only when masked is set; without them the screen contributes nothing to the result.
  struct SCase {
    const char* what;
    uint32_t a, b, d;
    uint8_t mA, mB;
    int percentA, percentB;
    bool masked;
    uint32_t expect;
  };
  // The two products are shifted separately: at 50 / 50 each white gives 255 * 128 >> 8 = 127,
  // together 254. In the last case the shares of A and B exceed the whole, so the screen's own
  // share is negative and takes away the 127 that B adds.
  const SCase cases[] = {
      {"50 / 50 of 255 and 255 gives 254", 0x00FFFFFF, 0x00FFFFFF, 0, 0, 0, 50, 50, false, 0x00FEFEFE},
      {"1 % rounds up to weight 3", 0x00FFFFFF, 0, 0x00123456, 0, 0, 1, 0, false, 0x00020202},
      {"both weights full saturate", 0x00C0C0C0, 0x00C0C0C0, 0, 0, 0, 100, 100, false, 0x00FFFFFF},
      {"masked 100 / 0 with mask A 255 shows A", 0x00123456, 0x00FFFFFF, 0x00ABCDEF, 255, 0, 100, 0, true,
       0x00123456},
      {"masked with both masks 0 keeps the screen", 0x00123456, 0x00FFFFFF, 0x00ABCDEF, 0, 0, 100, 0, true,
       0x00ABCDEF},
      {"masked A 128 alone leaves half the screen", 0x00FFFFFF, 0, 0x00FFFFFF, 128, 0, 100, 0, true, 0x00FEFEFE},
      {"a negative screen share shifts down and saturates at 0", 0, 0x00FFFFFF, 0x00FFFFFF, 255, 128, 100, 100,
       true, 0},
  };
  CChangeTransLucentBlt blt;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Three columns for a rectangle of two starting at column 1, which leaves column 0 as a guard.
    CTestScreen screen(3, 1, c.d);
    // The planes point at the rectangle's first pixel.
    const uint32_t a[2] = {c.a, c.a}, b[2] = {c.b, c.b};
    // Mask planes follow the same rule as the pixel planes and start at the rectangle's first
    // pixel, since the call has no source position.
    const uint8_t mA[2] = {c.mA, c.mA}, mB[2] = {c.mB, c.mB};
    if (c.masked) {
      blt.BltMask(1, 0, 2, 1, a, b, mA, mB, 2, 1, 2, 1, c.percentA, c.percentB);
    } else {
      blt.Blt(1, 0, 2, 1, a, b, 2, 1, 2, 1, c.percentA, c.percentB);
    }
    EXPECT_EQ(screen.At(1, 0), c.expect) << std::hex << screen.At(1, 0);
    EXPECT_EQ(screen.At(2, 0), c.expect);
    EXPECT_EQ(screen.At(0, 0), c.d);
  }
  // Indices through each picture's palette.
  CTestScreen screen(1, 1, 0);
  // The indices differ and each palette is white at its own index alone, so looking an index up in
  // the other picture's palette would give black instead of 0xFE.
  const uint8_t ia[1] = {3}, ib[1] = {200};
  uint32_t palA[256] = {}, palB[256] = {};
  palA[3] = 0x00FFFFFF;
  palB[200] = 0x00FFFFFF;
  blt.Blt256(0, 0, 1, 1, ia, ib, palA, palB, 1, 1, 1, 1, 50, 50);
  EXPECT_EQ(screen.At(0, 0), 0x00FEFEFEu);
}

// The draws share one screen and build on each other, so their order matters: each expected row
// includes what the previous draw left in the columns that the key skips.
TEST(Blitter, IndexedCopiesGoThroughThePalette) {
  CTestScreen screen(4, 1, 0x00FFFFFF);
  uint32_t palette[256] = {};
  palette[7] = 0x00112233;
  palette[9] = 0x00445566;
  // The key is compared as an index, before the palette is consulted. Columns 0 and 2 are
  // therefore skipped by the keyed forms whatever colour entry 7 has.
  const uint8_t indices[4] = {7, 9, 7, 9};  // key index 7
  CBlt256().Blt(0, 0, 0, 0, 4, 1, indices, palette, 4, 1);
  EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{0x00FFFFFF, 0x00445566, 0x00FFFFFF, 0x00445566}));
  CBlt256Beta().Blt(0, 0, 0, 0, 4, 1, indices, palette, 4, 1);
  EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{0x00112233, 0x00445566, 0x00112233, 0x00445566}));
  // The copy without a key has just painted the key columns. Clearing them lets the keyed grey
  // draw prove that it leaves columns 0 and 2 alone.
  screen.Fill(0);
  // Grey takes the palette colour's green byte, so 0x445566 becomes 0x555555.
  GreyBlitter().GreyBlt256Key(0, 0, 0, 0, 4, 1, indices, palette, 4, 1);
  EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{0, 0x00555555, 0, 0x00555555}));
  // No clearing is needed before this draw: red replaces columns 1 and 3 outright, and columns 0
  // and 2 are still 0 from the fill.
  RedBlitter().RedBlt256Key(0, 0, 0, 0, 4, 1, indices, palette, 4, 1);
  EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{0, 0x00440000, 0, 0x00440000}));
}

TEST(Blitter, ShapeKeysOnTheRectanglesFirstByte) {
  // Starts black, so a column that shows the fill colour was written by the shape blitter.
  CTestScreen screen(4, 1, 0);
  const uint8_t shape[4] = {9, 5, 5, 7};
  // The rectangle starts at column 1, so 5 is the key, not the plane's 9.
  CShapeBlt().Blt(1, 0, 1, 0, 3, 1, shape, 4, 1, 0x12, 0x34, 0x56);
  // Source bytes 5, 5, 7 land on columns 1 to 3. The two fives match the key and only the 7 is
  // painted; with 9 as the key, all three columns would have been coloured.
  EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{0, 0, 0, 0x00123456}));
}

// Adding is not repeatable, so this catches pixels that are processed twice as well as pixels
// outside the rectangle: 0x01 + 0x10 gives 0x11 once and would give 0x21 the second time.
TEST(Blitter, AddCoversExactlyTheRowsPixels) {
  CTestScreen screen(5, 2, 0x00010101);
  std::vector<uint32_t> pixels(5 * 2, 0x00101010);
  // The rectangle is 3 wide in a picture 5 wide, so the source has to advance by 5 pixels per row.
  // Three pixels also fill less than one SSE2 step of four, and a kernel that rounded the width up
  // would change column 4.
  CAddBlt().Blt(1, 0, 0, 0, 3, 2, pixels.data(), 5, 2);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(screen.At(0, y), 0x00010101u);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(screen.At(x, y), 0x00111111u);
    EXPECT_EQ(screen.At(4, y), 0x00010101u);
  }
  EXPECT_TRUE(screen.SpareRowsUntouched());
}

// A picture as wide as the screen is drawn as one run over all its rows; the
// pixels must be those of the reference row by row, across every row's edge.
TEST(Blitter, WholeRowPicturesGiveTheRowByRowPixels) {
  // 67 is 8 * 8 + 3, a multiple of neither 4 nor 8, so when the 335 pixels run through as one row
  // the row edges fall inside vector steps.
  constexpr int32_t kW = 67, kH = 5;
  // A fixed seed keeps the pictures the same from run to run.
  std::mt19937 rng(7);
  std::vector<uint32_t> start(kW * kH), pixels(kW * kH);
  std::vector<uint8_t> mask(kW * kH);
  // The screen gets random content because the blending cases depend on what was there before, and
  // a blit that read the wrong screen pixel would otherwise look right.
  for (int32_t i = 0; i < kW * kH; ++i) {
    start[i] = static_cast<uint32_t>(rng());
    // One pixel in five is the key colour, which gives the keyed rows many switches between
    // skipping and drawing.
    pixels[i] = i % 5 == 0 ? 0x00A0B0C0u : static_cast<uint32_t>(rng());
    // Mask bytes cycle through 0, 255 and a random value, so skipped, copied and blended pixels
    // stand side by side.
    mask[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : rng());
  }
  // The keyed forms take the key from the picture's first pixel.
  const uint32_t key = pixels[0] = 0x00A0B0C0u;
  using Row = std::function<void(uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n)>;
  using Blit = std::function<void()>;
  // Pairs a blitter call over the whole picture with the scalar kernel for one row of it. The
  // references all take a mask argument so that they share one type, and those of the unmasked
  // blitters ignore it.
  const struct {
    const char* name;
    Blit blit;
    Row reference;
  } cases[] = {
      {"CBltBeta", [&] { CBltBeta().Blt(0, 0, 0, 0, kW, kH, pixels.data(), kW, kH); },
       [](uint32_t* d, const uint32_t* s, const uint8_t*, int32_t n) { blend::scalar::CopyRow(d, s, n); }},
      {"CBlt", [&] { CBlt().Blt(0, 0, 0, 0, kW, kH, pixels.data(), kW, kH); },
       [&](uint32_t* d, const uint32_t* s, const uint8_t*, int32_t n) { blend::scalar::KeyRow(d, s, n, key); }},
      {"CAddBlt", [&] { CAddBlt().Blt(0, 0, 0, 0, kW, kH, pixels.data(), kW, kH); },
       [](uint32_t* d, const uint32_t* s, const uint8_t*, int32_t n) { blend::scalar::AddRow(d, s, n); }},
      {"CMaskBlt", [&] { CMaskBlt().Blt(0, 0, 0, 0, kW, kH, pixels.data(), mask.data(), kW, kH); },
       [](uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n) { blend::scalar::MaskRow(d, s, m, n); }},
      {"GreyBltBeta", [&] { GreyBlitter().GreyBltBeta(0, 0, 0, 0, kW, kH, pixels.data(), kW, kH); },
       [](uint32_t* d, const uint32_t* s, const uint8_t*, int32_t n) { blend::scalar::GreyRow(d, s, n); }},
      {"RedBltKey", [&] { RedBlitter().RedBltKey(0, 0, 0, 0, kW, kH, pixels.data(), kW, kH); },
       [&](uint32_t* d, const uint32_t* s, const uint8_t*, int32_t n) { blend::scalar::RedKeyRow(d, s, n, key); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTestScreen screen(kW, kH);
    // Copies all rows in one go from the first pixel, which relies on the visible rows lying
    // directly behind one another in memory.
    std::copy(start.begin(), start.end(), &screen.At(0, 0));
    c.blit();
    // Begins from the same content as the screen, since the reference blends into it in place.
    std::vector<uint32_t> expect = start;
    // The reference never sees more than one row at a time, so it cannot carry anything across a
    // row's edge.
    for (int32_t y = 0; y < kH; ++y)
      c.reference(expect.data() + y * kW, pixels.data() + y * kW, mask.data() + y * kW, kW);
    EXPECT_EQ(screen.Visible(), expect);
    EXPECT_TRUE(screen.SpareRowsUntouched());
  }
}

// These blitters turn down a rectangle as a whole instead of clipping it. The second entry would
// still have column 3 on the screen, yet nothing may be drawn. The scaled puts behave differently
// and do clip their destination.
TEST(Blitter, RefusesRectanglesOutsideTheScreenOrThePicture) {
  CTestScreen screen(4, 2, 0);
  std::vector<uint32_t> pixels(4 * 2, 0x00FFFFFF);
  // With screen and picture both 4 x 2, the entries break one bound each: left of the screen, 3 +
  // 2 > 4 columns, 1 + 2 > 2 rows, then the same right and bottom overruns in the picture, a
  // negative source column and a width of 0.
  const struct {
    int32_t x, y, srcX, srcY, w, h;
  } bad[] = {{-1, 0, 0, 0, 2, 1}, {3, 0, 0, 0, 2, 1}, {0, 1, 0, 0, 1, 2}, {0, 0, 3, 0, 2, 1},
             {0, 0, 0, 1, 1, 2},  {0, 0, -1, 0, 1, 1}, {0, 0, 0, 0, 0, 1}};
  for (const auto& r : bad) {
    CBltBeta().Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, pixels.data(), 4, 2);
    CMaskBlt().Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, pixels.data(), nullptr, 4, 2);
  }
  // The picture is white and the screen black, so a single stray write from any of the calls would
  // show here.
  EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(8, 0));
  EXPECT_TRUE(screen.SpareRowsUntouched());
}

// --- scaled puts ------------------------------------------------------------------

TEST(Blitter, StretchMirrorsScalesAndClips) {
  // Each value is 10 plus its column, so a screen pixel tells which source column was sampled.
  std::vector<uint32_t> pixels = {10, 11, 12, 13, 14, 15, 16, 17};  // one row of 8
  // Arguments after the planes are key flag, percent, destination position, source position,
  // destination size, source size and picture size. Key flag 0 makes these plain copies, which
  // leaves the sampling as the only thing under test.
  CStretchBlt blt;
  {
    SCOPED_TRACE("srcW = -w mirrors with step -1.0");
    CTestScreen screen(4, 1, 0);
    // Source columns run 6, 5, 4, 3. The start of a mirrored span is its rightmost column, not its
    // left edge.
    blt.Blt(pixels.data(), nullptr, 0, 100, 0, 0, 6, 0, 4, 1, -4, 1, 8, 1);
    EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{16, 15, 14, 13}));
  }
  {
    SCOPED_TRACE("8 to 3 steps by 2.666 (16.16, floor) and samples nearest below");
    CTestScreen screen(3, 1, 0);
    // The positions are 0, 2.66 and 5.33, which floor to columns 0, 2 and 5.
    blt.Blt(pixels.data(), nullptr, 0, 100, 0, 0, 0, 0, 3, 1, 8, 1, 8, 1);
    EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{10, 12, 15}));
  }
  {
    SCOPED_TRACE("2x up, the destination clipped on the left skips source positions");
    CTestScreen screen(4, 2, 0);
    // Three destination columns lie left of the screen and the step is 0.5, so the first visible
    // column samples position 1.5, column 1. Restarting at the source's first pixel after clipping
    // would show 10, 10, 11, 11. Both rows sample row 0, at positions 0 and 0.5.
    blt.Blt(pixels.data(), nullptr, 0, 100, -3, 0, 0, 0, 8, 2, 4, 1, 8, 1);
    EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{11, 12, 12, 13, 11, 12, 12, 13}));
  }
  {
    SCOPED_TRACE("a source span outside the picture draws nothing");
    CTestScreen screen(4, 1, 0);
    // Columns 6 to 9 are wanted from a picture of 8. The first two exist, but an overrunning
    // source span cancels the whole put.
    blt.Blt(pixels.data(), nullptr, 0, 100, 0, 0, 6, 0, 4, 1, 4, 1, 8, 1);
    // Mirrored from column 2 over 3 columns, the span ends one short of the picture; the last
    // sample would be at 2 - 3 * 0.75 = -0.25, which floors to -1.
    blt.Blt(pixels.data(), nullptr, 0, 100, 0, 0, 2, 0, 4, 1, -3, 1, 8, 1);
    // Two source rows are asked of a picture that has one.
    blt.Blt(pixels.data(), nullptr, 0, 100, 0, 0, 0, 0, 4, 1, 4, 2, 8, 1);
    EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(4, 0));
  }
}

// White is drawn over white on purpose: any value other than 0xFF then comes from the weights'
// rounding alone. At weights 128 and 127 the products truncate to 127 and 126, giving 253 (0xFD).
TEST(Blitter, StretchModes) {
  // Pixel 0 is the key.
  const std::vector<uint32_t> pixels = {0x00010203, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
  // Pixel 0 has mask 0 and pixel 3 too, so both must keep the screen in the masked cases, while
  // pixel 2 is blended even at 100 %.
  const std::vector<uint8_t> mask = {0, 255, 128, 0};
  // keyFlag chooses between a plain copy, 0, and the transparent forms, 1; in the transparent
  // forms a given mask takes the place of the key comparison.
  struct SCase {
    const char* what;
    bool withMask;
    int keyFlag, percent;
    std::vector<uint32_t> expect;
  };
  // For the mask at 50 %, byte 255 scales to 127 and byte 128 to 64. The products are 126 + 127
  // and 63 + 190, so both end at 253.
  const SCase cases[] = {
      {"opaque without the key flag, mask and percent aside", true, 0, 50,
       {0x00010203, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}},
      {"keyed at 100 % is a plain keyed copy", false, 1, 100, {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}},
      {"keyed at 50 % weighs 128 and 127", false, 1, 50, {0x00FFFFFF, 0x00FDFDFD, 0x00FDFDFD, 0x00FDFDFD}},
      {"masked uses 255 - m", true, 1, 100, {0x00FFFFFF, 0x00FFFFFF, 0x00FDFDFD, 0x00FFFFFF}},
      {"mask x 50 %", true, 1, 50, {0x00FFFFFF, 0x00FDFDFD, 0x00FDFDFD, 0x00FFFFFF}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CTestScreen screen(4, 1, 0x00FFFFFF);
    CStretchBlt().Blt(pixels.data(), c.withMask ? mask.data() : nullptr, c.keyFlag, c.percent, 0, 0, 0, 0, 4, 1, 4,
                      1, 4, 1);
    EXPECT_EQ(screen.Visible(), c.expect);
  }
  // The colour offset applies to every sampled pixel; the key is compared before it.
  CTestScreen screen(4, 1, 0);
  // The offsets are -16, 0 and 300: red becomes 255 - 16 = 239 (0xEF) and blue stays clamped at
  // 255. Column 0 is skipped because its raw colour equals the key, although the offset would have
  // changed it.
  CStretchAddSubBlt().Blt(pixels.data(), nullptr, 1, 100, -16, 0, 300, 0, 0, 0, 0, 4, 1, 4, 1, 4, 1);
  EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{0, 0x00EFFFFF, 0x00EFFFFF, 0x00EFFFFF}));
}

// The scaled put walked one destination pixel at a time, as it is defined.
void StretchByEveryPixel(CTestScreen& screen, const std::vector<uint32_t>& pixels, const uint8_t* mask, int keyFlag,
                         int percent, const blend::SColorOffset* offset, int dstX, int dstY, int srcX, int srcY,
                         int dstW, int dstH, int srcW, int srcH, int width, int height) {
  // Steps are 16.16 fixed point and take the sign of the source size, so a negative srcW or srcH
  // walks the picture backwards.
  const int64_t stepX = blend::StretchStep(srcW, dstW), stepY = blend::StretchStep(srcH, dstH);
  const uint32_t a = static_cast<uint32_t>(blend::PercentWeight(percent));
  for (int j = 0; j < dstH; ++j) {
    const int y = dstY + j;
    // The position is held in 64 bits because a coordinate times 65536 soon leaves 32 bits. The
    // shift floors, so -0.25 becomes -1 and is skipped below instead of counting as row 0.
    const int64_t row = (int64_t{srcY} * 65536 + j * stepY) >> 16;
    // Rows off the screen or off the picture are passed over one by one. The blitter refuses an
    // overrunning source span altogether, so comparisons with this walk need spans that stay
    // inside the picture.
    if (y < 0 || y >= screen.Height() || row < 0 || row >= height) continue;
    for (int i = 0; i < dstW; ++i) {
      const int x = dstX + i;
      const int64_t col = (int64_t{srcX} * 65536 + i * stepX) >> 16;
      if (x < 0 || x >= screen.Width() || col < 0 || col >= width) continue;
      const uint32_t raw = pixels[row * width + col];
      // raw is kept beside s because the key test further down has to see the colour before the
      // offset.
      const uint32_t s = offset ? blend::OffsetPixel(raw, *offset) : raw;
      uint32_t& d = screen.At(x, y);
      const uint32_t m = mask ? mask[row * width + col] : 0;
      // Without the key flag, mask and percent have no effect and the sampled pixel simply
      // replaces the screen's.
      if (!keyFlag) {
        d = s;
      } else if (mask) {
        if (m == 0) continue;
        // At 50 % a full mask of 255 scales to 255 * 128 >> 8 = 127. A non-zero mask byte may
        // scale to 0 here, and then the pixel still goes through the blend instead of being
        // skipped.
        const uint32_t k = percent == 100 ? m : (m * a) >> 8;
        // Full weight is a plain copy. Passing 255 through the blend would lose one level, since
        // 255 * 255 >> 8 is 254.
        d = k == 255 ? s : blend::Mask255Pixel(s, d, k);
      } else if (raw != pixels[0]) {
        // The key is the plane's first pixel, not the first one of the source rectangle.
        d = percent == 100 ? s : blend::Mask255Pixel(s, d, a);
      }
    }
  }
}

// Compares both scaled blitters with the definition above over 3 shapes, 2 key flags, with and
// without mask, 3 percentages and with and without offset, 72 combinations in all.
TEST(Blitter, StretchMatchesThePixelByPixelWalk) {
  std::mt19937 rng(7);
  const int width = 300, height = 6;
  std::vector<uint32_t> pixels(width * height);
  std::vector<uint8_t> mask(width * height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // About one pixel in five is the key colour, so keyed puts alternate between skipping and
    // drawing within a row.
    pixels[i] = rng() % 5 == 0 ? 0x00FF00FFu : rng();
    mask[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : i % 5 == 0 ? 255 : rng());
  }
  // Set after the loop, because the key is read from this pixel and has to be the colour scattered
  // above.
  pixels[0] = 0x00FF00FFu;  // the key
  // Must carry the same three offsets as the offsetStretch call below. -300 pushes green to 0 for
  // any input, while 40 and 7 saturate only bright pixels.
  const blend::SColorOffset offset = blend::MakeColorOffset(40, -300, 7);
  // Destinations may overrun the 600 x 12 screen, and the first does so on the right as well,
  // ending at -7 + 620 = 613. The source spans all stay inside the 300 x 6 picture, as the walk
  // and the blitter agree only there.
  const struct {
    int dstX, dstY, srcX, srcY, dstW, dstH, srcW, srcH;
  } shapes[] = {
      {-7, -1, 0, 0, 620, 13, 300, 6},   // enlarged, cut on the left and at the top
      {5, 2, 299, 5, 500, 7, -299, -5},  // mirrored both ways
      {3, 0, 10, 1, 123, 4, 280, 5},     // reduced
  };
  CStretchBlt stretch;
  CStretchAddSubBlt offsetStretch;
  for (const auto& g : shapes) {
    for (int keyFlag : {0, 1})
      for (bool withMask : {false, true})
        for (int percent : {100, 50, 0})
          for (bool withOffset : {false, true}) {
            // The leading colons are needed: inside tsumugi, the name testing finds the project's
            // own namespace, which holds CTestScreen, before gtest's.
            SCOPED_TRACE(::testing::Message() << "shape " << g.dstW << " key " << keyFlag << " mask " << withMask
                                              << " percent " << percent << " offset " << withOffset);
            // Used as plain storage for the walk, which writes through At and calls no blitter.
            CTestScreen expect(600, 12, 0x00405060);
            StretchByEveryPixel(expect, pixels, withMask ? mask.data() : nullptr, keyFlag, percent,
                                withOffset ? &offset : nullptr, g.dstX, g.dstY, g.srcX, g.srcY, g.dstW, g.dstH, g.srcW,
                                g.srcH, width, height);
            // The expected pixels are copied out before the second screen is created, because the
            // blitter's implicit target is the one created after it.
            const std::vector<uint32_t> expected = expect.Visible();
            CTestScreen screen(600, 12, 0x00405060);
            if (withOffset) {
              offsetStretch.Blt(pixels.data(), withMask ? mask.data() : nullptr, keyFlag, percent, 40, -300, 7, g.dstX,
                                g.dstY, g.srcX, g.srcY, g.dstW, g.dstH, g.srcW, g.srcH, width, height);
            } else {
              stretch.Blt(pixels.data(), withMask ? mask.data() : nullptr, keyFlag, percent, g.dstX, g.dstY, g.srcX,
                          g.srcY, g.dstW, g.dstH, g.srcW, g.srcH, width, height);
            }
            EXPECT_EQ(screen.Visible(), expected);
            EXPECT_TRUE(screen.SpareRowsUntouched());
          }
  }
}

// --- whole-screen blends -------------------------------------------------------------

TEST(Blitter, OverrapBlendsTheScreenSizedWindow) {
  // A 4 x 3 picture; the 3 x 2 screen shows its window at (1, 1).
  std::vector<uint32_t> pixels(4 * 3);
  // Pixel i has the grey level 16 * i, at most 176, so the channels never carry into each other
  // and a value names its pixel.
  for (int i = 0; i < 12; ++i) pixels[i] = 0x00101010u * static_cast<uint32_t>(i);
  COverrapBlt blt;
  {
    SCOPED_TRACE("(0, 100) copies the window; the odd last column is not written");
    CTestScreen screen(3, 2, 0x00FFFFFF);
    // The percentages are the screen's share, then the picture's. The window at (1, 1) starts at
    // pixel 1 * 4 + 1 = 5, so the first row reads 0x50, 0x60 and the second 0x90, 0xA0.
    blt.Blt(pixels.data(), 0, 100, 1, 1, 4, 3);
    EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{0x00505050, 0x00606060, 0x00FFFFFF, 0x00909090, 0x00A0A0A0,
                                                       0x00FFFFFF}));
  }
  {
    SCOPED_TRACE("weights summing past 256 saturate at 255");
    CTestScreen screen(2, 2, 0x00C0C0C0);
    // The window starts at pixel 6, so the first sum is 0xC0 + 0x60 = 288. It has to stop at 255
    // without spilling into the next channel or into bits 24-31.
    blt.Blt(pixels.data(), 100, 100, 2, 1, 4, 3);
    EXPECT_EQ(screen.At(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(screen.At(0, 0) >> 24, 0u);
  }
  {
    SCOPED_TRACE("a window reaching past the picture draws nothing");
    CTestScreen screen(3, 2, 7);
    // The window needs columns 2 to 4 of a picture with 4 columns.
    blt.Blt(pixels.data(), 0, 100, 2, 1, 4, 3);
    // The first picture's window fits and the second's needs rows 2 and 3 of 3, so one misfitting
    // window is enough to cancel the blend.
    blt.BltPictures(pixels.data(), pixels.data(), 50, 50, 0, 0, 4, 3, 0, 2, 4, 3);
    EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(6, 7));
  }
  {
    SCOPED_TRACE("two pictures 50 / 50");
    CTestScreen screen(2, 1, 0);
    const std::vector<uint32_t> a = {0x00FFFFFF, 0x00800000}, b = {0x00FFFFFF, 0x00008000};
    // Here the products are added before the shift: (255 * 128 + 255 * 128) >> 8 = 255. The
    // cross-fade blitter shifts each one first and gives 254 for the same input.
    blt.BltPictures(a.data(), b.data(), 50, 50, 0, 0, 2, 1, 0, 0, 2, 1);
    EXPECT_EQ(screen.Visible(), (std::vector<uint32_t>{0x00FFFFFF, 0x00404000}));
  }
}

// The table holds reciprocals, 32767 divided by the luminance and truncated: 32767 / 2 = 16383 and
// 32767 / 255 = 128. Entry 0 repeats entry 1, as there is no quotient for it.
TEST(Blitter, LuminanceTableAndTheSetsLifetime) {
  CYUVChangeBlt yuv;
  EXPECT_EQ(yuv.Table()[0], 32767);
  EXPECT_EQ(yuv.Table()[1], 32767);
  EXPECT_EQ(yuv.Table()[2], 16383);
  EXPECT_EQ(yuv.Table()[255], 128);

  // A plain new and delete, because the test needs to look at the global pointers both while the
  // set exists and after it has gone.
  auto* set = new CAllPicture();
  // Copies of the pointers taken while the set is alive. They would not turn null with the
  // globals, so the checks after the delete name the globals again.
  const void* members[] = {TheGreyBlitter,   TheRedBlitter,   TheTransLucentBlt,       TheTransLucentBlt0,
                           TheTransLucentBlt2, TheTransLucentBlt3, TheMaskBlt,          TheBlt,
                           TheBltBeta,       TheBlt256,       TheBlt256Beta,           TheShapeBlt,
                           TheAddBlt,        TheStretchBlt,   TheColorAddBlt,          TheChangeTransLucentBlt,
                           TheOverrapBlt,    TheYUVChangeBlt, TheLayerGreyBlitter,     TheLayerSepiaBlitter,
                           TheAddSubBlt,     TheStretchAddSubBlt};
  for (const void* p : members) EXPECT_NE(p, nullptr);
  EXPECT_EQ(TheYUVChangeBlt->Table()[0], 32767);
  // Destroying the set has to clear the globals too, or later code could not tell that the
  // blitters are gone.
  delete set;
  EXPECT_EQ(TheGreyBlitter, nullptr);
  EXPECT_EQ(TheMaskBlt, nullptr);
  EXPECT_EQ(TheStretchAddSubBlt, nullptr);
}

// --- the fast kernels against the reference --------------------------------------------

struct SRandomRow {
  // Inputs of one trial: d is the screen row before the kernel, s and t are source rows, and the
  // palettes have 256 entries each.
  std::vector<uint32_t> d, s, t, palA, palB;
  // Two mask rows and two index rows. All rows are n long with nothing behind them, so the kernels
  // may not count on spare bytes after the inputs.
  std::vector<uint8_t> m, mB, ia, ib;
};

// Each kernel runs 648 trials, and in each the scalar result is the truth for the SSE2 form and,
// where the processor has it, the AVX2 form. Results must be equal bit for bit, bits 24-31
// included.
TEST(Blitter, FastKernelsMatchTheReferenceOnRandomRows) {
  std::mt19937 rng(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Bytes and weights with their edges well represented.
  auto byte = [&]() -> uint8_t {
    // A quarter of the bytes are 0, a quarter 255 and the rest spread over the whole range, so
    // saturation and the special cases for empty and full masks come up constantly.
    int k = pick(0, 3);
    return k == 0 ? 0 : k == 1 ? 255 : static_cast<uint8_t>(pick(0, 255));
  };
  // The bytes are drawn independently, the top one included, so a kernel that treats bits 24-31
  // differently from the scalar form is found out.
  auto pixel = [&]() { return uint32_t{byte()} | uint32_t{byte()} << 8 | uint32_t{byte()} << 16 | uint32_t{byte()} << 24; };
  auto weight = [&]() {
    // 0, 255 and 256 each come up at least a fifth of the time. 256 is the full weight, and with
    // 255 next to it an off-by-one in the complement shows.
    int k = pick(0, 4);
    return k == 0 ? 0 : k == 1 ? 256 : k == 2 ? 255 : pick(0, 256);
  };
  // Masks in runs of four, as sprites have them, and at random.
  auto maskRow = [&](int n) {
    std::vector<uint8_t> m(n);
    for (int i = 0; i < n; i += 4) {
      // One run in four is all 0 and one in four all 255, which purely random bytes would almost
      // never produce. Kernels that test a whole step of pixels at once need such runs to take
      // their short paths.
      int k = pick(0, 3);
      for (int j = i; j < std::min(n, i + 4); ++j) m[j] = k == 0 ? 0 : k == 1 ? 255 : byte();
    }
    return m;
  };

  // form 0 is the reference, 1 the SSE2 form, 2 the AVX2 form.
  using Kernel = std::function<void(int form, SRandomRow& r, uint32_t* d, int n)>;
  // Provides the luminance table that YuvRow takes as an argument; it draws nothing itself.
  CYUVChangeBlt yuv;
// Picks the namespace by the variable form, which has to be in scope where the macro is used. Only
// the chosen branch is evaluated, so the AVX2 call is compiled in but not executed unless form is
// 2.
#define BOTH(fn, ...)                  \
  (form == 2   ? blend::avx2::fn(__VA_ARGS__) \
   : form == 1 ? blend::sse2::fn(__VA_ARGS__) \
               : blend::scalar::fn(__VA_ARGS__))
  struct SNamed {
    const char* name;
    Kernel kernel;
  };
  // Also planted among the source pixels below, since a random 32-bit colour would practically
  // never equal it.
  const uint32_t key = 0x00A0B0C0;
  // Parameters drawn once per trial through these.
  int wa = 0, wb = 0, sa = 0;
  // The lambdas capture these by reference. The kernel list is built once, before any trial, and
  // captured copies would keep the starting values for good.
  uint32_t tn = 0;
  blend::SColorAddRow how;
  // A few kernels appear twice to cover another way of calling them: without a mask, with one
  // weight at 256, or in place, where output and input are the same row and a kernel must read a
  // pixel before overwriting it.
  const SNamed kernels[] = {
      {"CopyRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(CopyRow, d, r.s.data(), n); }},
      {"FillRow", [&](int form, SRandomRow&, uint32_t* d, int n) { BOTH(FillRow, d, n, tn); }},
      {"KeyRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(KeyRow, d, r.s.data(), n, key); }},
      {"ShapeRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(ShapeRow, d, r.m.data(), n, 255, 0x00123456u); }},
      {"TransRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(TransRow, d, r.s.data(), n, wa); }},
      {"TransKeyRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(TransKeyRow, d, r.s.data(), n, wa, key); }},
      {"TransMaskRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(TransMaskRow, d, r.s.data(), r.m.data(), n, wa); }},
      {"MaskRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(MaskRow, d, r.s.data(), r.m.data(), n); }},
      {"Mask255WeightRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         BOTH(Mask255WeightRow, d, r.s.data(), r.mB.data(), r.m.data(), n);
       }},
      {"OffsetRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(OffsetRow, d, r.s.data(), n, how.offset); }},
      {"Mask255Row",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(Mask255Row, d, r.s.data(), r.m.data(), n); }},
      {"AddRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(AddRow, d, r.s.data(), n); }},
      {"AddSubRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(AddSubRow, d, r.s.data(), r.m.data(), n, sa); }},
      {"AddSubRow without mask",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(AddSubRow, d, r.s.data(), nullptr, n, sa); }},
      {"ColorAddRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(ColorAddRow, d, r.s.data(), r.m.data(), n, how); }},
      {"GreyRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(GreyRow, d, r.s.data(), n); }},
      {"GreyKeyRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(GreyKeyRow, d, r.s.data(), n, key); }},
      {"GreyMaskRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(GreyMaskRow, d, r.s.data(), r.m.data(), n); }},
      {"LumaRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(LumaRow, d, r.s.data(), n); }},
      {"XorRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(XorRow, d, r.s.data(), n, tn); }},
      {"XorRow in place", [&](int form, SRandomRow&, uint32_t* d, int n) { BOTH(XorRow, d, d, n, tn); }},
      {"ScaleChannelsRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         // The third channel gets the complement of the first weight, so the three channels
         // usually have different weights and a mix-up of channels shows.
         BOTH(ScaleChannelsRow, d, r.s.data(), n, wa, wb, 256 - wa);
       }},
      {"RedKeyRow", [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(RedKeyRow, d, r.s.data(), n, key); }},
      {"RedMaskRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(RedMaskRow, d, r.s.data(), r.m.data(), n); }},
      {"LayerGreyRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(LayerGreyRow, d, r.s.data(), n, wa); }},
      {"LayerGreyMaskRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         BOTH(LayerGreyMaskRow, d, r.s.data(), r.m.data(), n, wa);
       }},
      {"LayerSepiaRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(LayerSepiaRow, d, r.s.data(), n, wa, tn); }},
      {"LayerSepiaMaskRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         BOTH(LayerSepiaMaskRow, d, r.s.data(), r.m.data(), n, wa, tn);
       }},
      {"CrossFadeRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(CrossFadeRow, d, r.s.data(), r.t.data(), n, wa, wb); }},
      {"CrossFadeMaskRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         BOTH(CrossFadeMaskRow, d, r.s.data(), r.t.data(), r.m.data(), r.mB.data(), n, wa, wb);
       }},
      {"CrossFadePaletteRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         BOTH(CrossFadePaletteRow, d, r.ia.data(), r.ib.data(), r.palA.data(), r.palB.data(), n, wa, wb);
       }},
      {"WeightedSumRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(WeightedSumRow, d, d, r.s.data(), n, wa, wb); }},
      {"WeightedSumRow with x whole",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         BOTH(WeightedSumRow, d, r.s.data(), r.t.data(), n, 256, wb);
       }},
      {"TowardsProductRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(TowardsProductRow, d, r.s.data(), r.t.data(), n, wa); }},
      {"TowardsProductRow in place",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(TowardsProductRow, d, d, r.t.data(), n, wa); }},
      {"YuvRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(YuvRow, d, r.s.data(), r.m.data(), n, yuv.Table()); }},
      {"PaletteRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(PaletteRow, d, r.ia.data(), r.palA.data(), n); }},
      {"GreyPaletteRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(GreyPaletteRow, d, r.ia.data(), r.palA.data(), n); }},
      {"GreyPaletteKeyRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         // Key index 7 lies within the 0-9 range of the random indices, so about one pixel in ten
         // is skipped.
         BOTH(GreyPaletteKeyRow, d, r.ia.data(), r.palA.data(), n, 7);
       }},
      {"RedPaletteKeyRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) {
         BOTH(RedPaletteKeyRow, d, r.ia.data(), r.palA.data(), n, 7);
       }},
      {"PaletteKeyRow",
       [&](int form, SRandomRow& r, uint32_t* d, int n) { BOTH(PaletteKeyRow, d, r.ia.data(), r.palA.data(), n, 7); }},
  };
#undef BOTH
  for (const SNamed& k : kernels) {
    SCOPED_TRACE(k.name);
    // Every width up to past four AVX2 steps after the longest head, at every
    // alignment of the screen row.
    for (int trial = 0; trial < 81 * 8; ++trial) {
      // Widths run from 0 to 80 and each is tried at eight alignments. At width 0 the kernel must
      // leave the buffer as it is.
      const int n = trial / 8;
      SRandomRow r;
      for (int i = 0; i < n; ++i) {
        r.d.push_back(pixel());
        // One source pixel in six is the key, to exercise the keyed kernels in the middle of
        // vector steps.
        r.s.push_back(pick(0, 5) == 0 ? key : pixel());
        r.t.push_back(pixel());
        r.ia.push_back(static_cast<uint8_t>(pick(0, 9)));
        r.ib.push_back(byte());
      }
      for (int i = 0; i < 256; ++i) {
        r.palA.push_back(pixel());
        r.palB.push_back(pixel());
      }
      // The two masks are independent, so the two-mask kernels meet each mix of empty and full
      // runs.
      r.m = maskRow(n);
      r.mB = maskRow(n);
      wa = weight();
      wb = weight();
      // Setting the lowest bit keeps the amount from ever being 0. The range goes past what 16
      // bits can hold, so a kernel working in 16-bit lanes has to deal with large amounts of
      // either sign.
      sa = pick(-70000, 70000) | 1;
      // Serves as fill colour, tint and XOR value; bits 24-31 are cleared.
      tn = pixel() & 0x00FFFFFF;
      // Draws one of the modes 0, 1 and 2, so each of them comes up many times per kernel.
      how.mode = static_cast<blend::EColorAddMode>(pick(0, 2));
      how.key = key;
      how.offset = blend::MakeColorOffset(pick(-300, 300), pick(-300, 300), pick(-300, 300));
      how.weight = weight();
      // The screen row starts at any alignment; the pixels around it must stay.
      const int at = trial % 8;
      // Up to seven guard pixels in front shift the row within a 32-byte vector. They also catch a
      // kernel that writes before its start to reach an aligned address.
      std::vector<uint32_t> row(at, 0x5A5A5A5Au);
      row.insert(row.end(), r.d.begin(), r.d.end());
      // Eight guard pixels follow, one whole AVX2 step, enough to catch a last step that is stored
      // in full.
      row.resize(row.size() + 8, 0x5A5A5A5Au);
      std::vector<uint32_t> reference = row;
      // The kernels work in place, so the reference gets its own copy and row stays as the
      // untouched starting point for the other forms.
      k.kernel(0, r, reference.data() + at, n);
      // On a processor without AVX2 the loop ends after the SSE2 form, since the AVX2 instructions
      // would fault there.
      for (int form = 1; form <= (blend::UsesAvx2() ? 2 : 1); ++form) {
        std::vector<uint32_t> fast = row;
        k.kernel(form, r, fast.data() + at, n);
        // The whole buffer is compared, guards included. Stopping at the first mismatch keeps one
        // broken kernel from printing hundreds of failures.
        ASSERT_EQ(fast, reference) << "form " << form << ", n = " << n << ", at " << at << ", trial " << trial;
      }
    }
  }
}

// The palette kernels read their index rows at any alignment and with every
// index byte (the random rows above draw few indices): every width up to past
// three AVX2 steps, every offset of the index row and of the screen row within
// a vector, indices of the whole byte range with the key index often among them.
TEST(Blitter, PaletteKernelsMatchTheReferenceForEveryIndexAndAlignment) {
  // Seeded apart from the other kernel tests, so changing how many numbers those draw does not
  // alter the rows here.
  std::mt19937 rng(20261220);
  // Being a constant, it can be used inside the lambdas below although they capture nothing.
  constexpr uint8_t kKeyIndex = 7;
  using Kernel = std::function<void(int form, uint32_t* d, const uint8_t* ia, const uint8_t* ib, const uint32_t* pa,
                                    const uint32_t* pb, int32_t n)>;
// Works like BOTH above and likewise expects a parameter called form in the surrounding lambda.
#define FORMS(fn, ...)                              \
  (form == 2   ? blend::avx2::fn(__VA_ARGS__) \
   : form == 1 ? blend::sse2::fn(__VA_ARGS__) \
               : blend::scalar::fn(__VA_ARGS__))
  // The kernels share one signature and leave unneeded inputs unnamed. The cross-fade has the
  // fixed weights 77 and 179, which add up to 256.
  const std::pair<const char*, Kernel> kernels[] = {
      {"PaletteRow", [](int form, uint32_t* d, const uint8_t* ia, const uint8_t*, const uint32_t* pa,
                        const uint32_t*, int32_t n) { FORMS(PaletteRow, d, ia, pa, n); }},
      {"PaletteKeyRow", [](int form, uint32_t* d, const uint8_t* ia, const uint8_t*, const uint32_t* pa,
                           const uint32_t*, int32_t n) { FORMS(PaletteKeyRow, d, ia, pa, n, kKeyIndex); }},
      {"GreyPaletteRow", [](int form, uint32_t* d, const uint8_t* ia, const uint8_t*, const uint32_t* pa,
                            const uint32_t*, int32_t n) { FORMS(GreyPaletteRow, d, ia, pa, n); }},
      {"GreyPaletteKeyRow", [](int form, uint32_t* d, const uint8_t* ia, const uint8_t*, const uint32_t* pa,
                               const uint32_t*, int32_t n) { FORMS(GreyPaletteKeyRow, d, ia, pa, n, kKeyIndex); }},
      {"RedPaletteKeyRow", [](int form, uint32_t* d, const uint8_t* ia, const uint8_t*, const uint32_t* pa,
                              const uint32_t*, int32_t n) { FORMS(RedPaletteKeyRow, d, ia, pa, n, kKeyIndex); }},
      {"CrossFadePaletteRow", [](int form, uint32_t* d, const uint8_t* ia, const uint8_t* ib, const uint32_t* pa,
                                 const uint32_t* pb, int32_t n) { FORMS(CrossFadePaletteRow, d, ia, ib, pa, pb, n, 77, 179); }},
  };
#undef FORMS
  // One pair of random palettes serves all trials; what varies is the indices, the widths and the
  // offsets.
  std::vector<uint32_t> pa(256), pb(256);
  for (auto* p : {&pa, &pb})
    for (uint32_t& c : *p) c = rng();
  for (const auto& [name, kernel] : kernels) {
    SCOPED_TRACE(name);
    // 27 is three AVX2 steps of eight plus three left over.
    for (int32_t n = 0; n <= 27; ++n) {
      for (int at = 0; at < 8 * 8; ++at) {
        // Splits one counter into two independent offsets, giving the 64 pairs of screen and index
        // alignment.
        const int atD = at % 8, atI = at / 8;
        // Offsets reach 7, so 16 extra bytes leave at least 9 behind the last index used.
        std::vector<uint8_t> ia(n + 16), ib(n + 16);
        for (auto* v : {&ia, &ib})
          for (uint8_t& i : *v) i = rng() % 4 == 0 ? kKeyIndex : static_cast<uint8_t>(rng());
        // Random pixels fill the space around the row as well and act as guards, because the whole
        // buffer is compared.
        std::vector<uint32_t> row(n + 16);
        for (uint32_t& p : row) p = rng();
        std::vector<uint32_t> reference = row;
        // Multiplying by 3 modulo 8 still visits all eight offsets but usually differs from atI,
        // so the two index rows are rarely aligned alike.
        kernel(0, reference.data() + atD, ia.data() + atI, ib.data() + (atI * 3) % 8, pa.data(), pb.data(), n);
        for (int form = 1; form <= (blend::UsesAvx2() ? 2 : 1); ++form) {
          std::vector<uint32_t> out = row;
          kernel(form, out.data() + atD, ia.data() + atI, ib.data() + (atI * 3) % 8, pa.data(), pb.data(), n);
          ASSERT_EQ(out, reference) << "form " << form << ", n = " << n << ", at " << atD << ", indices at " << atI;
        }
      }
    }
  }
}

// The kernels of the blending wipes read their pictures at any alignment too:
// every width up to three AVX2 steps past a whole one and every offset of the
// output and of each picture within a vector, at the edge weights.
TEST(Blitter, WipeKernelsMatchTheReferenceAtEveryWidthAndAlignment) {
  // A separate generator with a fixed seed, for the same reason as in the palette test.
  std::mt19937 rng(20261219);
  auto pixel = [&] {
    // In one pixel of four, bytes 0 and 2 are replaced together by 0 or by 255 depending on the
    // lowest bit, while bytes 1 and 3 stay random.
    const uint32_t v = rng();
    // Bytes of 0 and 255 often, where the saturations and products meet their edges.
    return (rng() % 4 == 0) ? (v & 0xFF00FF00u) | 0x00FF00FFu * (v & 1) : v;
  };
  // form 0 is the reference, 1 the SSE2 form, 2 the AVX2 form; z is the mask
  // wipe's mask, w a weight of 0-256.
  using Kernel = std::function<void(int form, uint32_t* o, const uint32_t* x, const uint32_t* y, const uint32_t* z,
                                    int32_t n, int32_t w)>;
// The same dispatch as in the palette test, defined again because it was undefined after use
// there.
#define FORMS(fn, ...)                              \
  (form == 2   ? blend::avx2::fn(__VA_ARGS__) \
   : form == 1 ? blend::sse2::fn(__VA_ARGS__) \
               : blend::scalar::fn(__VA_ARGS__))
  // The three kernels share a signature with a mask row that only MaskWipeRow reads.
  const std::pair<const char*, Kernel> kernels[] = {
      {"TowardsProductRow",
       [](int form, uint32_t* o, const uint32_t* x, const uint32_t* y, const uint32_t*, int32_t n, int32_t w) {
         FORMS(TowardsProductRow, o, x, y, n, w);
       }},
      {"WeightedSumRow with x whole",
       [](int form, uint32_t* o, const uint32_t* x, const uint32_t* y, const uint32_t*, int32_t n, int32_t w) {
         FORMS(WeightedSumRow, o, x, y, n, 256, w);
       }},
      // Ramps from a flat one to the steepest, through both offset signs.
      {"MaskWipeRow",
       [](int form, uint32_t* o, const uint32_t* x, const uint32_t* y, const uint32_t* z, int32_t n, int32_t w) {
         // The weight doubles as the steepness, and the threshold works out as 128 - 219 * w: 128
         // at w = 0, -91 at 1 and -55936 at 256. That covers a flat ramp, both signs of the offset
         // and a steepness above 255.
         const blend::SMaskRamp ramp = blend::MakeMaskRamp(w, int64_t{w} * 37 - 256 * w + 128);
         FORMS(MaskWipeRow, o, x, y, z, n, ramp);
       }},
  };
#undef FORMS
  // Seven weights, matching the 8 * 7 trials below: at / 8 picks the weight and at % 8 the
  // alignment. Adding a weight means raising that bound too.
  const int32_t weights[] = {0, 1, 127, 128, 153, 255, 256};
  for (const auto& [name, kernel] : kernels) {
    SCOPED_TRACE(name);
    for (int32_t n = 0; n <= 27; ++n) {
      for (int at = 0; at < 8 * 7; ++at) {
        // The multipliers are odd, so each offset runs through all eight values. The differing
        // factors and added constants keep the four rows from moving in step, for example 0, 0, 1,
        // 2 at first and 1, 3, 6, 1 next.
        const int atO = at % 8, atX = (at * 3) % 8, atY = (at * 5 + 1) % 8, atZ = (at * 7 + 2) % 8;
        const int32_t w = weights[at / 8];
        // The 16 extra pixels cover the largest offset of 7 and leave room behind the row, which
        // in the output serves as a guard.
        std::vector<uint32_t> x(n + 16), y(n + 16), z(n + 16), row(n + 16);
        for (auto* v : {&x, &y, &z, &row})
          for (auto& p : *v) p = pixel();
        std::vector<uint32_t> reference = row;
        kernel(0, reference.data() + atO, x.data() + atX, y.data() + atY, z.data() + atZ, n, w);
        for (int form = 1; form <= (blend::UsesAvx2() ? 2 : 1); ++form) {
          std::vector<uint32_t> out = row;
          kernel(form, out.data() + atO, x.data() + atX, y.data() + atY, z.data() + atZ, n, w);
          // Equality over the whole buffer checks the row and the random pixels on both sides of
          // it.
          ASSERT_EQ(out, reference) << "form " << form << ", n = " << n << ", at " << at << ", weight " << w;
        }
      }
    }
  }
}

// The mask wipe's ramp gives every mask byte the weight clamp(m s + T, 0, 255)
// of the wipe's steepness s and threshold T, however steep.
TEST(Blitter, MaskRampKeepsEveryWeight) {
  // Dense around 255, where a ramp starts to pass from 0 to full weight within a single mask
  // level, and reaching up to the largest 32-bit steepness.
  const int64_t steepness[] = {0, 1, 2, 3, 7, 100, 254, 255, 256, 257, 300, 1000, 65535, 65536, 1 << 23,
                               INT32_MAX};
  for (int64_t s : steepness) {
    for (int64_t p = 0; p <= 100; ++p) {
      // At p = 0 the threshold is -256 * s, so even mask 255 stays at or below 0 and the weight is
      // 0 everywhere. At p = 100 it is 256 and the weight is 255 everywhere. With s = 1 and p =
      // 50, u is 256 and T is 0, so the weight equals the mask byte. 64 bits are needed, as
      // INT32_MAX * 256 * 100 is far beyond 32.
      const int64_t u = (s + 1) * 256 * p / 100, T = u - s * 256;
      const blend::SMaskRamp ramp = blend::MakeMaskRamp(s, T);
      // The ramp may use other numbers than s and T as long as the clamped weights agree. With
      // slope at most 255 and offset from -255 * 256 to 255, m * slope + offset stays between
      // -65280 and 65280.
      ASSERT_GE(ramp.slope, 0);
      ASSERT_LE(ramp.slope, 255);
      ASSERT_GE(ramp.offset, -65280);
      ASSERT_LE(ramp.offset, 255);
      // Tries each mask byte, so equality is proved for the whole ramp and not just for its ends.
      for (int64_t m = 0; m < 256; ++m)
        ASSERT_EQ(std::clamp<int64_t>(m * ramp.slope + ramp.offset, 0, 255), std::clamp<int64_t>(m * s + T, 0, 255))
            << "s " << s << ", p " << p << ", m " << m;
    }
  }
  // Offsets beyond the threshold's range: all TO or all FROM.
  EXPECT_EQ(blend::MakeMaskRamp(5, 300).offset, 255);
  // With steepness 5 the highest value is 255 * 5 - 2000 = -725, so no mask byte gets any weight
  // and the offset settles at 0.
  EXPECT_EQ(blend::MakeMaskRamp(5, -2000).offset, 0);
  // A negative steepness is treated as flat, so the slope never leaves the range 0 to 255.
  EXPECT_EQ(blend::MakeMaskRamp(-4, 10).slope, 0);
}

}  // namespace
}  // namespace tsumugi
