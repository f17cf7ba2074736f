/*
 * Builds PNG streams in memory from known samples, reads them through a temporary file with
 * ReadPngBody, and compares the resulting pixels, masks and indices with values worked out from
 * the same samples. The reader keeps its result in a work area shared with the conversion calls,
 * so a test reads first and converts afterwards, and a new read replaces what was held. The
 * fixture creates that area before a test and releases it afterwards. Filler values in output
 * buffers show whether a refused call wrote anything.
 */
#include "graphics/PngBody.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "data/FileOpen.h"
#include "lib/PngFixtures.h"

namespace tsumugi {
namespace {

using tools::SPngImage;

// The top byte is non-zero while expected pixels are 0x00RRGGBB, so an entry that was never
// written cannot pass for a converted pixel.
constexpr uint32_t kCanary = 0xDEADBEEFu;

// A temporary file holding bytes, positioned at its start.
UniqueFile FileWith(const std::vector<uint8_t>& bytes) {
  UniqueFile f(std::tmpfile());
  if (f && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  // Writing leaves the position at the end, so without the rewind the reader would find no bytes.
  if (f) std::rewind(f.get());
  return f;
}

// Gives -1 when no temporary file could be made, so a test that expects 1 or 0 from the reader
// fails instead of passing by accident.
int Read(const std::vector<uint8_t>& bytes, int64_t budget = -1) {
  UniqueFile f = FileWith(bytes);
  return f ? ReadPngBody(f.get(), budget) : -1;
}

// An image whose samples run through the whole range of its depth; palette
// images get a palette shorter than 2^depth, so some indices point past it.
SPngImage MakeImage(int colourType, int depth, bool interlaced = false, int32_t w = 5, int32_t h = 3) {
  SPngImage image;
  image.width = w;
  image.height = h;
  image.colourType = colourType;
  image.bitDepth = depth;
  image.interlaced = interlaced;
  const uint32_t top = (1u << depth) - 1;
  const size_t count = static_cast<size_t>(w) * h * tools::PngChannels(colourType);
  // The multiplier is odd and the range a power of two, so 2^depth samples in a row take each
  // value once. At depth 8 the first are 11, 66, 121, 176 and 231.
  for (size_t i = 0; i < count; ++i) image.samples.push_back(static_cast<uint16_t>((i * 40503u + 11) % (top + 1)));
  if (colourType == tools::kPngPalette) {
    // Depths 2, 4 and 8 get 3, 12 and 192 entries. Even 15 pixels reach past these: at depth 8 the
    // fifth index is 231.
    size_t entries = depth == 1 ? 1 : (size_t{1} << depth) * 3 / 4;
    // From entry 80 on the sum passes 0xFFFFFF, so the mask keeps the colours within 24 bits.
    for (size_t i = 0; i < entries; ++i) image.palette.push_back((0x00102030u + static_cast<uint32_t>(i) * 0x00030507u) & 0xFFFFFFu);
  }
  return image;
}

// What the picture should show for each pixel, straight from the samples.
std::vector<uint32_t> ExpectedPixels(const SPngImage& image) {
  const int channels = tools::PngChannels(image.colourType);
  const int depth = image.bitDepth;
  // Brings a sample to 8 bits: depth 16 keeps the high byte, and depths below 8 are stretched so
  // that the largest sample gives 255. At depth 4, 7 becomes 7 * 255 / 15 = 119.
  auto high = [&](uint32_t s) -> uint32_t {
    if (depth == 16) return s >> 8;
    if (depth == 8) return s;
    return s * 255 / ((1u << depth) - 1);
  };
  std::vector<uint32_t> out;
  for (size_t p = 0; p < static_cast<size_t>(image.width) * image.height; ++p) {
    const uint16_t* s = &image.samples[p * channels];
    if (image.colourType == tools::kPngPalette) {
      // An index past the palette is expected to show as black, not to fail the read.
      out.push_back(s[0] < image.palette.size() ? image.palette[s[0]] : 0);
    } else if (channels <= 2) {
      // Copies the grey level into all three colour bytes, so 0x55 becomes 0x555555. A second
      // channel is alpha and leaves the colour as it is.
      out.push_back(high(s[0]) * 0x010101u);
    } else {
      out.push_back(high(s[0]) << 16 | high(s[1]) << 8 | high(s[2]));
    }
  }
  return out;
}

class PngBody : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test starts without a work
  // area.
  void SetUp() override { ASSERT_EQ(CreatePngWorkArea(), 1); }
  void TearDown() override { ReleasePngWorkArea(); }
};

struct SColourCase {
  int colourType;
  int depth;
  bool interlaced;
};

TEST_F(PngBody, EveryColourTypeGivesItsPixelsAndAlpha) {
  const SColourCase cases[] = {
      {tools::kPngGrey, 1, false},      {tools::kPngGrey, 2, false},      {tools::kPngGrey, 4, false},
      {tools::kPngGrey, 8, false},      {tools::kPngGrey, 16, false},     {tools::kPngGreyAlpha, 8, false},
      {tools::kPngGreyAlpha, 16, false}, {tools::kPngRgb, 8, false},      {tools::kPngRgb, 16, false},
      {tools::kPngRgba, 8, false},      {tools::kPngRgba, 16, false},     {tools::kPngPalette, 1, false},
      {tools::kPngPalette, 2, false},   {tools::kPngPalette, 4, false},   {tools::kPngPalette, 8, false},
      {tools::kPngRgba, 8, true},       {tools::kPngPalette, 4, true},    {tools::kPngGrey, 2, true},
  };
  for (const SColourCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "colour type " << c.colourType << ", depth " << c.depth
                                      << (c.interlaced ? ", interlaced" : ""));
    SPngImage image = MakeImage(c.colourType, c.depth, c.interlaced);
    std::vector<uint8_t> png = tools::EncodePng(image);
    ASSERT_FALSE(png.empty());
    ASSERT_EQ(Read(png), 1) << PngLastError();
    EXPECT_EQ(PngImageWidth(), 5);
    EXPECT_EQ(PngImageHeight(), 3);
    EXPECT_EQ(PngBytesRead(), static_cast<int64_t>(png.size()));
    EXPECT_EQ(PngIsPalette8(), c.colourType == tools::kPngPalette && c.depth == 8);

    std::vector<uint32_t> plane(15, kCanary);
    ASSERT_EQ(PngRowsToPixels(plane.data(), 15 * 4), 1);
    EXPECT_EQ(plane, ExpectedPixels(image));

    const bool alpha = c.colourType == tools::kPngGreyAlpha || c.colourType == tools::kPngRgba;
    EXPECT_EQ(PngHasAlpha(), alpha ? 1 : 0);
    std::vector<uint8_t> mask(15, 0xA5);
    EXPECT_EQ(PngAlphaToMask(mask.data(), 15), alpha ? 1 : 0);
    const int channels = tools::PngChannels(c.colourType);
    for (size_t p = 0; p < 15; ++p) {
      // Alpha is the last channel of a pixel: for RGBA pixel 2 it is sample 2 * 4 + 3 = 11. For
      // types without alpha the value is ignored and the filler must still be there.
      uint32_t a = image.samples[p * channels + channels - 1];
      EXPECT_EQ(mask[p], alpha ? (c.depth == 16 ? a >> 8 : a) : 0xA5) << "pixel " << p;
    }
  }
}

// The mask depends on the colour type, not on the alpha values, so an image that is opaque
// throughout still yields one.
TEST_F(PngBody, OpaqueRgbaGivesAFullMask) {
  std::vector<uint32_t> pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  std::vector<uint8_t> alpha(4, 255);
  ASSERT_EQ(Read(tools::EncodePngPixels(2, 2, pixels.data(), alpha.data())), 1);
  std::vector<uint32_t> plane(4);
  std::vector<uint8_t> mask(4);
  ASSERT_EQ(PngRowsToPixels(plane.data(), 16), 1);
  ASSERT_EQ(PngAlphaToMask(mask.data(), 4), 1);
  EXPECT_EQ(plane, pixels);
  EXPECT_EQ(mask, alpha);
}

TEST_F(PngBody, IndicesAreKeptOnlyForEightBitPalettes) {
  SPngImage image = MakeImage(tools::kPngPalette, 8);
  ASSERT_EQ(Read(tools::EncodePng(image)), 1);
  std::vector<uint8_t> indices(15, 0xA5);
  std::vector<uint32_t> palette(256, kCanary);
  ASSERT_EQ(PngPaletteToIndices(indices.data(), 15, palette.data()), 1);
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(indices[i], image.samples[i]);
  // The caller's table has 256 entries but the image only 192 colours; the rest must be set to 0,
  // not left as they were.
  for (size_t i = 0; i < 256; ++i) EXPECT_EQ(palette[i], i < image.palette.size() ? image.palette[i] : 0u) << i;
  EXPECT_EQ(PngPaletteToIndices(indices.data(), 14, palette.data()), 0) << "short plane";

  // Grey at depth 8 also has one byte per pixel, so the refusal must come from the colour type and
  // not from the sample size.
  for (int other : {tools::kPngRgb, tools::kPngGrey}) {
    ASSERT_EQ(Read(tools::EncodePng(MakeImage(other, 8))), 1);
    std::vector<uint8_t> untouched(15, 0xA5);
    EXPECT_EQ(PngPaletteToIndices(untouched.data(), 15, nullptr), 0);
    EXPECT_EQ(untouched, std::vector<uint8_t>(15, 0xA5));
  }
  ASSERT_EQ(Read(tools::EncodePng(MakeImage(tools::kPngPalette, 4))), 1);
  EXPECT_EQ(PngPaletteToIndices(indices.data(), 15, nullptr), 0) << "4-bit palettes are converted, not kept";
}

TEST_F(PngBody, TransparencyChunksMakeNoMask) {
  SPngImage rgb = MakeImage(tools::kPngRgb, 8);
  // The key is the first pixel's colour, 11, 66, 121 or 0x0B4279, so at least one pixel would
  // change if the key were applied.
  rgb.keyRgb = (uint32_t{rgb.samples[0]} << 16) | (uint32_t{rgb.samples[1]} << 8) | rgb.samples[2];
  SPngImage palette = MakeImage(tools::kPngPalette, 8);
  palette.paletteAlpha.assign(palette.palette.size(), 0);
  SPngImage grey = MakeImage(tools::kPngGrey, 8);
  grey.keyGrey = grey.samples[0];
  for (const SPngImage* image : {&rgb, &palette, &grey}) {
    ASSERT_EQ(Read(tools::EncodePng(*image)), 1);
    EXPECT_EQ(PngHasAlpha(), 0);
    std::vector<uint8_t> mask(15, 0xA5);
    EXPECT_EQ(PngAlphaToMask(mask.data(), 15), 0);
    EXPECT_EQ(mask, std::vector<uint8_t>(15, 0xA5));
    std::vector<uint32_t> plane(15);
    ASSERT_EQ(PngRowsToPixels(plane.data(), 60), 1);
    EXPECT_EQ(plane, ExpectedPixels(*image)) << "the key colour is drawn like any other";
  }
}

TEST_F(PngBody, DamagedStreamsFailAndWriteNothing) {
  const std::vector<uint8_t> good = tools::EncodePng(MakeImage(tools::kPngRgba, 8, false, 40, 30));
  ASSERT_GT(good.size(), 100u);
  std::vector<std::vector<uint8_t>> damaged;
  // The cuts leave an empty file, part of the 8-byte signature, the signature alone, part of the
  // header chunk, and exactly signature plus header (8 + 25 = 33). The end chunk takes 12 bytes,
  // so size - 13 also loses the last byte of the chunk before it, and size - 1 loses only the
  // final checksum byte.
  for (size_t cut : {size_t{0}, size_t{7}, size_t{8}, size_t{20}, size_t{33}, size_t{50}, good.size() / 2,
                     good.size() - 13, good.size() - 1}) {
    damaged.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
  }
  for (size_t at : {size_t{1}, size_t{20}, size_t{45}, good.size() / 2}) {
    damaged.push_back(good);
    damaged.back()[at] ^= 0x40;  // signature, header, image data: each fails its check
  }
  std::vector<uint8_t> small = tools::EncodePng(MakeImage(tools::kPngRgba, 8));
  ASSERT_TRUE(tools::SetPngHeaderSize(small, 5, 4));  // one row more than the data holds
  damaged.push_back(small);
  // The first byte matches a PNG signature and the second does not.
  damaged.push_back(std::vector<uint8_t>(300, 0x89));

  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "damaged stream " << i);
    // A good image first, so a failure must also forget what was held.
    ASSERT_EQ(Read(good), 1);
    EXPECT_EQ(Read(damaged[i]), 0);
    EXPECT_STRNE(PngLastError(), "");
    EXPECT_EQ(PngImageWidth(), 0);
    EXPECT_EQ(PngImageHeight(), 0);
    // These fit the good image read just before, so a conversion that still held it would succeed
    // and overwrite the filler.
    std::vector<uint32_t> plane(40 * 30, kCanary);
    std::vector<uint8_t> mask(40 * 30, 0xA5);
    EXPECT_EQ(PngRowsToPixels(plane.data(), 40 * 30 * 4), 0);
    EXPECT_EQ(PngAlphaToMask(mask.data(), 40 * 30), 0);
    EXPECT_EQ(plane, std::vector<uint32_t>(40 * 30, kCanary));
    EXPECT_EQ(mask, std::vector<uint8_t>(40 * 30, 0xA5));
  }
  EXPECT_EQ(Read(good), 1) << "the work area recovers";
  EXPECT_STREQ(PngLastError(), "");
}

TEST_F(PngBody, OversizedHeadersAreRefusedBeforeAnyAllocation) {
  const std::vector<uint8_t> base = tools::EncodePng(MakeImage(tools::kPngRgba, 8));
  // 16384 x 16384 is 268,435,456 pixels. The second size exceeds that by 16,384 and the third by a
  // single pixel; the last two have an empty side.
  const uint32_t sizes[][2] = {{20000, 20000}, {16385, 16384}, {1, 16384u * 16384u + 1}, {0, 5}, {5, 0}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
    std::vector<uint8_t> png = base;
    ASSERT_TRUE(tools::SetPngHeaderSize(png, size[0], size[1]));
    EXPECT_EQ(Read(png), 0);
    // The fixture made a new work area, so capacities still at their initial values show that the
    // header was refused before the buffers grew.
    EXPECT_EQ(PngWorkArea()->rowBufferCapacity, SPngWorkArea::kInitialRowBufferBytes);
    EXPECT_EQ(PngWorkArea()->rowPointerCapacity, SPngWorkArea::kInitialRowPointers);
  }
}

TEST_F(PngBody, ReadStaysWithinItsBudget) {
  std::vector<uint8_t> png = tools::EncodePng(MakeImage(tools::kPngRgb, 8));
  const int64_t size = static_cast<int64_t>(png.size());
  std::vector<uint8_t> entries = png;
  entries.insert(entries.end(), 100, 0x77);  // the next entry of a pack
  {
    UniqueFile f = FileWith(entries);
    EXPECT_EQ(ReadPngBody(f.get(), size), 1) << PngLastError();
    // The position must be exactly at the end of the PNG, since reading ahead would swallow bytes
    // of the following entry.
    EXPECT_EQ(std::ftell(f.get()), size);
    EXPECT_EQ(PngBytesRead(), size);
  }
  {
    UniqueFile f = FileWith(entries);
    // The missing byte is present in the file, so only the budget can make this read fail.
    EXPECT_EQ(ReadPngBody(f.get(), size - 1), 0);
    EXPECT_LE(std::ftell(f.get()), size - 1);
  }
  EXPECT_EQ(Read(entries, -1), 1) << "a loose file has no budget";
  // Zero is a real budget that allows no bytes, unlike -1.
  EXPECT_EQ(Read(png, 0), 0);
}

TEST_F(PngBody, ConversionsRefuseAPlaneSmallerThanTheImage) {
  // As when the DWQ header names a smaller size than the PNG holds.
  ASSERT_EQ(Read(tools::EncodePng(MakeImage(tools::kPngRgba, 8))), 1);
  std::vector<uint32_t> plane(15, kCanary);
  std::vector<uint8_t> mask(15, 0xA5);
  EXPECT_EQ(PngRowsToPixels(plane.data(), 15 * 4 - 1), 0);
  EXPECT_EQ(PngAlphaToMask(mask.data(), 14), 0);
  EXPECT_EQ(PngRowsToPixels(nullptr, 1 << 20), 0);
  EXPECT_EQ(plane, std::vector<uint32_t>(15, kCanary));
  EXPECT_EQ(mask, std::vector<uint8_t>(15, 0xA5));
  ReleasePngBody();
  // 60 bytes would hold the 15 pixels, so the refusal comes from the release and not from the
  // size.
  EXPECT_EQ(PngRowsToPixels(plane.data(), 60), 0) << "released";
}

TEST_F(PngBody, WorkAreaGrowsOnlyWhenAnImageNeedsMore) {
  // The pointer is taken once and used after each read, so the structure must stay in place while
  // its buffers grow.
  const SPngWorkArea* area = PngWorkArea();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->rowBufferCapacity, 4194304);
  EXPECT_EQ(area->rowPointerCapacity, 2048);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(area->palette[i], static_cast<uint32_t>(i) * 0x010101u);

  // 3000 rows exceed the 2048 row pointers, yet at one byte per row the pixels fit the initial
  // buffer, so this image tests pointer growth alone.
  SPngImage tall = MakeImage(tools::kPngGrey, 8, false, 1, 3000);
  tall.compressionLevel = 1;
  ASSERT_EQ(Read(tools::EncodePng(tall)), 1);
  EXPECT_EQ(area->rowPointerCapacity, 3000);
  std::vector<uint32_t> plane(3000);
  ASSERT_EQ(PngRowsToPixels(plane.data(), 3000 * 4), 1);
  EXPECT_EQ(plane, ExpectedPixels(tall));

  // 1100 x 1000 RGBA: rows of 4400 bytes, 4,400,000 in all, so 5 MiB.
  SPngImage wide = MakeImage(tools::kPngRgba, 8, false, 1100, 1000);
  wide.compressionLevel = 1;
  ASSERT_EQ(Read(tools::EncodePng(wide)), 1);
  EXPECT_EQ(area->rowBufferCapacity, 5 * 1048576);
  EXPECT_EQ(area->rowPointerCapacity, 3000);

  // A small image afterwards must not shrink either buffer.
  ASSERT_EQ(Read(tools::EncodePng(MakeImage(tools::kPngRgb, 8))), 1);
  EXPECT_EQ(area->rowBufferCapacity, 5 * 1048576);
  EXPECT_EQ(area->rowPointerCapacity, 3000);
}

TEST_F(PngBody, NothingIsReadWithoutAWorkArea) {
  std::vector<uint8_t> png = tools::EncodePng(MakeImage(tools::kPngRgb, 8));
  ReleasePngWorkArea();
  EXPECT_EQ(PngWorkArea(), nullptr);
  EXPECT_EQ(Read(png), 0);
  std::vector<uint32_t> plane(15);
  EXPECT_EQ(PngRowsToPixels(plane.data(), 60), 0);
  EXPECT_EQ(PngImageWidth(), 0);
  ASSERT_EQ(CreatePngWorkArea(), 1);
  EXPECT_EQ(Read(png), 1);
}

}  // namespace
}  // namespace tsumugi
