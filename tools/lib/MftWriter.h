// Writing bitmap user fonts (".mft"): a 64-byte header with the glyph size as
// three ASCII digits at bytes 41-43 and the bits per pixel (2, 4 or 8) as one
// digit at byte 57, then one record per glyph number from 0 on, each cell x
// cell pixels (cell = glyph size rounded up to a multiple of 8), packed as the
// engine unpacks them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi::tools {

struct SMftFont {
  int32_t glyphSize = 24;
  int32_t bitsPerPixel = 8;
  // glyphs[k]: glyph number k as glyphSize x glyphSize coverage bytes, row by
  // row (empty or short: the rest is 0). Coverage is rounded to the nearest
  // level the depth holds.
  std::vector<std::vector<uint8_t>> glyphs;
};

// The file's bytes; empty when the size is outside 1..999 or the depth is not
// 2, 4 or 8.
std::vector<uint8_t> BuildMft(const SMftFont& font);
// BuildMft written atomically to a host path.
bool WriteMft(const std::string& hostPath, const SMftFont& font);

// The glyph number of a double-byte character (0x8140 is 1).
int32_t MftGlyphNumber(uint8_t lead, uint8_t trail);

}  // namespace tsumugi::tools
