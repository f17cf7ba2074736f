// PNG encoders for fixtures: any colour type and bit depth from given samples,
// written with libpng, so tests and the DWQ writer can wrap exact PNG bodies.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tsumugi::tools {

// PNG colour types.
enum EPngColourType : int {
  kPngGrey = 0,
  kPngRgb = 2,
  kPngPalette = 3,
  kPngGreyAlpha = 4,
  kPngRgba = 6,
};

struct SPngImage {
  int32_t width = 0;
  int32_t height = 0;
  int colourType = kPngRgba;
  int bitDepth = 8;
  // width x height x channels samples, row by row, each within 0 .. 2^bitDepth - 1
  // (palette images: indices, which may point past a short palette).
  std::vector<uint16_t> samples;
  std::vector<uint32_t> palette;       // palette images: 0x00RRGGBB entries
  std::vector<uint8_t> paletteAlpha;   // palette images: a tRNS chunk when not empty
  std::optional<uint16_t> keyGrey;     // grey images: a tRNS key when given
  std::optional<uint32_t> keyRgb;      // RGB images: a tRNS key 0x00RRGGBB (8-bit) when given
  bool interlaced = false;
  int compressionLevel = 6;
};

// Channels per pixel of a colour type (0 for an unknown type).
int PngChannels(int colourType);

// The PNG file's bytes; empty when libpng refuses the image (a bad depth for the
// colour type, a short sample list).
std::vector<uint8_t> EncodePng(const SPngImage& image);

// An 8-bit RGB image from 0x00RRGGBB pixels, or RGBA when alpha (one byte per
// pixel) is given.
std::vector<uint8_t> EncodePngPixels(int32_t width, int32_t height, const uint32_t* pixels,
                                     const uint8_t* alpha = nullptr);

// Rewrites the width and height in a PNG's header chunk (with its CRC), for
// damaged fixtures: the image data then no longer fits the header. False when
// the bytes do not start with a PNG signature and a header chunk.
bool SetPngHeaderSize(std::vector<uint8_t>& png, uint32_t width, uint32_t height);

}  // namespace tsumugi::tools
