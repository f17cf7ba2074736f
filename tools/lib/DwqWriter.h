// Writing DWQ pictures: a 64-byte header, a body (BMP with plain or packed rows,
// a JPEG stream or a PNG stream) and, for the kinds that carry one, a mask block.
// Every kind the engine's loader reads can be written:
//   '2'  BMP, plain rows (24-bit from pixels, or 8-bit from indices + palette), mask block
//   '3'  BMP, 8-bit packed rows (indices + palette), mask block
//   '5'  JPEG stream given by the caller
//   '7'  JPEG stream given by the caller, mask block
//   '8'  PNG stream given by the caller (its alpha channel is the mask)
//   any other byte: BMP, plain rows, no mask block
// BMP bodies follow the loader, not the BMP standard: rows are stored top row
// first and 24-bit pixels as red, green, blue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi::tools {

// The header's mask rectangle (written with the 'A' flag): the opaque area runs
// from (left, top) to (width - rightMargin, height - bottomMargin).
struct SDwqMaskRect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t rightMargin = 0;
  int32_t bottomMargin = 0;
};

struct SDwqPicture {
  char kind = '2';
  int32_t width = 0;
  int32_t height = 0;
  // BMP bodies: 0x00RRGGBB pixels give a 24-bit body; indices (one per pixel)
  // with a palette of at most 256 0x00RRGGBB entries an 8-bit one.
  std::vector<uint32_t> pixels;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> palette;
  // Kinds '2', '3' and '7': one mask byte per pixel (0 transparent .. 255 opaque).
  std::vector<uint8_t> mask;
  std::optional<SDwqMaskRect> maskRect;
  // Kinds '5', '7' (JPEG) and '8' (PNG): the encoded stream.
  std::vector<uint8_t> stream;
  // BMP bodies: store the height negated in the info header (rows stay top first).
  bool negativeBmpHeight = false;
};

// The file's bytes; empty, with the reason in *error, when the picture cannot
// be written (sizes that do not match, a palette of more than 256 entries, a
// kind without the data it needs, rows wider than 8192 where rows are packed).
std::vector<uint8_t> BuildDwq(const SDwqPicture& picture, std::string* error = nullptr);
// BuildDwq written atomically to a host path.
bool WriteDwq(const std::string& hostPath, const SDwqPicture& picture, std::string* error = nullptr);

// The packed-row coding of 8-bit rows: each row XORed with the row before it
// (zeros before the first), then every run of zero bytes written as 0 and its
// length (at most 255 per pair) and every other byte as itself.
std::vector<uint8_t> PackDwqRows(const uint8_t* rows, int32_t width, int32_t height);

}  // namespace tsumugi::tools
