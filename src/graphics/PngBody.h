// PNG bodies of DWQ pictures (kind '8'). The loader leaves the open file just
// after the 64-byte DWQ header and calls ReadPngBody, which decodes the whole
// image with libpng, rows as stored (no transformations), into the one
// process-wide PNG work area. The loader then has the rows converted into the
// picture's 32-bit plane, or copied as indices, and the mask taken from the
// alpha channel.
//
// The work area keeps its row buffer and row pointers between pictures and only
// grows them, so a run of pictures of similar size reads without allocating.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace tsumugi {

struct SPngWorkArea {
  static constexpr int64_t kInitialRowBufferBytes = 4194304;
  static constexpr int64_t kRowBufferStep = 1048576;
  static constexpr int64_t kRowBufferSlack = 4352;
  static constexpr int64_t kInitialRowPointers = 2048;

  std::unique_ptr<uint8_t[]> rowBuffer;
  int64_t rowBufferCapacity = 0;  // bytes, not counting the slack
  int32_t width = 1;
  int32_t height = 1;
  int32_t alpha = 0;  // colour types 4 (grey with alpha) and 6 (RGB with alpha)
  uint32_t* outputPlane = nullptr;  // the plane last converted into
  std::unique_ptr<uint8_t*[]> rowPointers;
  int64_t rowPointerCapacity = 0;
  int32_t samplesPerPixel = 1;
  int32_t bitDepth = 8;
  int32_t colourType = 0;
  uint32_t palette[256] = {};  // 0x00RRGGBB; a grey ramp until a palette image is read
  int32_t transparency = 0;    // key colours and palette alpha are not read: always 0
  int64_t rowBytes = 0;        // bytes per row in the row buffer
  int32_t valid = 0;           // 1 while the rows hold a completely read image
  int64_t bytesRead = 0;       // stream bytes the last read consumed
};

// The largest image a PNG body may hold: width x height x 4 within 16384 x 16384 x 4 bytes.
constexpr int64_t kPngMaxPixels = int64_t{16384} * 16384;

// Samples per pixel of a PNG colour type: 1 grey and palette, 2 grey with
// alpha, 3 RGB, 4 RGB with alpha; 0 for a type the format does not have.
int PngSamplesPerPixel(int colourType);

// Made by OpenPicturePacks and released by ReleasePicturePacks. Create is 1 when
// the work area exists afterwards (a second call keeps the first); Release frees it.
int CreatePngWorkArea();
void ReleasePngWorkArea();
// The work area, or null before CreatePngWorkArea.
const SPngWorkArea* PngWorkArea();

// Decodes the PNG stream at the file's position into the work area. budget is
// the most bytes the stream may take from the file (the rest of a pack entry);
// a negative budget means no limit (a loose file, read to its end). 1 when the
// whole image was read. 0, with no image held, when there is no work area, the
// libpng structures cannot be made, the stream is damaged, truncated or runs
// past the budget, or the image is empty or larger than kPngMaxPixels.
int ReadPngBody(FILE* file, int64_t budget);
// The last image's size; 0 when no image is held.
int PngImageWidth();
int PngImageHeight();
// 1 when the image has an alpha channel (colour types 4 and 6).
int PngHasAlpha();
// 1 for an 8-bit palette image, the only kind kept as indices.
int PngIsPalette8();
// Stream bytes the last ReadPngBody took from the file, also when it failed.
int64_t PngBytesRead();
// Why the last ReadPngBody failed (libpng's or our own words), "" after a success.
const char* PngLastError();

// Converts the rows into 0x00RRGGBB pixels, pitch = width. 0 and nothing
// written when no image is held or width x height x 4 exceeds capacityBytes.
int PngRowsToPixels(uint32_t* plane, int64_t capacityBytes);
// One mask byte per pixel (the alpha sample's high byte), pitch = width. 0 and
// nothing written when the image has no alpha channel, none is held or the
// capacity is short.
int PngAlphaToMask(uint8_t* mask, int64_t capacity);
// For an 8-bit palette image: the indices, width bytes per row, into plane and
// the 256-entry palette (the PLTE entries, then zeros) into palette (when given).
// 0 and nothing written for any other image, no image, or a short capacity.
int PngPaletteToIndices(uint8_t* plane, int64_t capacity, uint32_t* palette);
// Forgets the held image; the buffers stay for the next picture.
void ReleasePngBody();

}  // namespace tsumugi
