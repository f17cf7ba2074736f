/*
 * Builds PNG files in memory from loose samples through libpng, and can change the size a finished
 * file claims. EncodePngPixels splits pixels into samples and hands them to EncodePng, which
 * checks the counts, packs the rows and creates the libpng structures that Encode then drives. A
 * libpng error jumps back into Encode and reaches the caller as an empty vector. EncodePng owns
 * the buffers and structures, so they outlive that jump and are released in one place.
 */
#include "lib/PngFixtures.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

#include "graphics/PngBody.h"

namespace tsumugi::tools {
namespace {

struct SPngSink {
  std::vector<uint8_t>* bytes;
};

// libpng requires that its error handler does not return; the jump lands at the setjmp in Encode.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// libpng hands over the file in pieces, in order, so appending each one yields the finished file.
void WriteToSink(png_structp png, png_bytep data, size_t n) {
  auto* sink = static_cast<SPngSink*>(png_get_io_ptr(png));
  sink->bytes->insert(sink->bytes->end(), data, data + n);
}

void FlushSink(png_structp) {}

// The CRC-32 that PNG chunks carry, one bit at a time. 0u - (crc & 1u) is all ones or zero, which
// applies the polynomial only when the bit shifted out is set.
uint32_t Crc32(const uint8_t* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Rows packed as PNG stores them: samples below 8 bits most significant first,
// 16-bit samples big-endian.
std::vector<uint8_t> PackRows(const SPngImage& image, size_t* rowBytes) {
  const int channels = PngChannels(image.colourType);
  const int64_t perRow = int64_t{image.width} * channels;
  *rowBytes = static_cast<size_t>((perRow * image.bitDepth + 7) / 8);
  // A row is rounded up to whole bytes: 10 samples of 2 bits take 20 bits, so 3 bytes. The zero
  // fill matters, because small samples are OR-ed in below and the spare bits at a row's end stay
  // 0.
  std::vector<uint8_t> rows(*rowBytes * static_cast<size_t>(image.height), 0);
  for (int32_t y = 0; y < image.height; ++y) {
    uint8_t* row = rows.data() + *rowBytes * static_cast<size_t>(y);
    for (int64_t i = 0; i < perRow; ++i) {
      uint32_t v = image.samples[static_cast<size_t>(y * perRow + i)];
      if (image.bitDepth == 16) {
        row[2 * i] = static_cast<uint8_t>(v >> 8);
        row[2 * i + 1] = static_cast<uint8_t>(v);
      } else if (image.bitDepth == 8) {
        row[i] = static_cast<uint8_t>(v);
      } else {
        int64_t bit = i * image.bitDepth;
        // At depth 2, sample 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. A sample
        // too large for the depth would spill into its left neighbour's bits.
        row[bit / 8] |= static_cast<uint8_t>(v << (8 - image.bitDepth - bit % 8));
      }
    }
  }
  return rows;
}

// libpng's part; the caller's vectors outlive the jump and nothing here owns memory.
bool Encode(png_structp png, png_infop info, const SPngImage& image, png_bytepp rowPointers,
            png_colorp palette, int paletteSize, SPngSink* sink) {
  // Has to be set before the first libpng call below that may fail; after an error control comes
  // back here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, WriteToSink, FlushSink);
  png_set_compression_level(png, image.compressionLevel);
  // Fixtures may hold indices past a short palette on purpose.
  png_set_check_for_invalid_index(png, 0);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
               image.bitDepth, image.colourType,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (image.colourType == kPngPalette) png_set_PLTE(png, info, palette, paletteSize);
  png_color_16 key{};
  // The colour type picks the form of tRNS; a key or alpha list given for another type is ignored.
  if (image.colourType == kPngPalette && !image.paletteAlpha.empty()) {
    png_set_tRNS(png, info, image.paletteAlpha.data(), static_cast<int>(image.paletteAlpha.size()), nullptr);
  } else if (image.colourType == kPngGrey && image.keyGrey) {
    key.gray = *image.keyGrey;
    png_set_tRNS(png, info, nullptr, 0, &key);
  } else if (image.colourType == kPngRgb && image.keyRgb) {
    // Key parts go in unscaled: 0x00FF8000 becomes red 255, green 128, blue 0.
    key.red = static_cast<png_uint_16>((*image.keyRgb >> 16) & 0xFF);
    key.green = static_cast<png_uint_16>((*image.keyRgb >> 8) & 0xFF);
    key.blue = static_cast<png_uint_16>(*image.keyRgb & 0xFF);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // Writes the chunks before the image data, so the header, palette and transparency must be set
  // by now. png_write_image then makes the Adam7 passes itself when the image is interlaced, from
  // the same full rows.
  png_write_info(png, info);
  png_write_image(png, rowPointers);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

int PngChannels(int colourType) { return PngSamplesPerPixel(colourType); }

std::vector<uint8_t> EncodePng(const SPngImage& image) {
  const int channels = PngChannels(image.colourType);
  // Zero channels means an unknown colour type. The sample count must match exactly, as PackRows
  // indexes without checks: a 2 x 2 RGB image needs 12.
  if (channels == 0 || image.width <= 0 || image.height <= 0 ||
      image.samples.size() != static_cast<size_t>(image.width) * image.height * channels ||
      image.palette.size() > 256) {
    return {};
  }
  size_t rowBytes = 0;
  std::vector<uint8_t> rows = PackRows(image, &rowBytes);
  std::vector<png_bytep> rowPointers(static_cast<size_t>(image.height));
  // These point into rows, which must not be resized until Encode is done.
  for (size_t y = 0; y < rowPointers.size(); ++y) rowPointers[y] = rows.data() + y * rowBytes;
  std::vector<png_color> palette;
  for (uint32_t c : image.palette) {
    palette.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  }

  std::vector<uint8_t> bytes;
  SPngSink sink{&bytes};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  bool ok = Encode(png, info, image, rowPointers.data(), palette.data(), static_cast<int>(palette.size()), &sink);
  // Runs whether or not encoding worked, and before the result is looked at, so neither way out
  // leaks the structures.
  png_destroy_write_struct(&png, &info);
  // The sink may already hold the start of a file when libpng gives up; that part is dropped.
  if (!ok) return {};
  return bytes;
}

std::vector<uint8_t> EncodePngPixels(int32_t width, int32_t height, const uint32_t* pixels, const uint8_t* alpha) {
  SPngImage image;
  image.width = width;
  image.height = height;
  image.colourType = alpha ? kPngRgba : kPngRgb;
  // A size that is not positive gives no samples and leaves pixels unread; EncodePng then refuses
  // the image.
  const size_t count = width > 0 && height > 0 ? static_cast<size_t>(width) * height : 0;
  for (size_t i = 0; i < count; ++i) {
    image.samples.push_back(static_cast<uint16_t>((pixels[i] >> 16) & 0xFF));
    image.samples.push_back(static_cast<uint16_t>((pixels[i] >> 8) & 0xFF));
    image.samples.push_back(static_cast<uint16_t>(pixels[i] & 0xFF));
    if (alpha) image.samples.push_back(alpha[i]);
  }
  return EncodePng(image);
}

bool SetPngHeaderSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height) {
  // Signature (8), then the header chunk: length 13, "IHDR", 13 data bytes, CRC.
  static const uint8_t kStart[16] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // 33 bytes reach to the end of the header chunk: 8 + 4 + 4 + 13 + 4.
  if (png.size() < 33 || !std::equal(kStart, kStart + 16, png.begin())) return false;
  PutBE32(png.data() + 16, width);
  PutBE32(png.data() + 20, height);
  // The CRC covers the chunk's type and data but not its length, so 4 + 13 = 17 bytes from offset
  // 12. It must come after both sizes are in place.
  PutBE32(png.data() + 29, Crc32(png.data() + 12, 17));
  return true;
}

}  // namespace tsumugi::tools
