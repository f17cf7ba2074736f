/*
 * Builds a bitmap font file in memory and writes it out. BuildMft fills the header, then turns
 * each glyph's coverage into levels on a padded cell and packs them into a fixed-size record, so
 * that a glyph's position follows from its number. WriteMft passes the result on, with an empty
 * one meaning refusal.
 */
#include "lib/MftWriter.h"

#include <cstdio>

#include "lib/ToolFiles.h"

namespace tsumugi::tools {

int32_t MftGlyphNumber(uint8_t lead, uint8_t trail) {
  if (trail < 0x3F) return 0;
  if (lead >= 0x81 && lead <= 0x9F) return (lead - 0x81) * 192 + (trail - 0x40) + 1;
  // Subtracting 0xC1 closes the gap between the lead ranges: 0x9F is row 30 and 0xE0 row 31.
  if (lead >= 0xE0 && lead <= 0xEF) return (lead - 0xC1) * 192 + (trail - 0x40) + 1;
  return 0;
}

std::vector<uint8_t> BuildMft(const SMftFont& font) {
  const int32_t bits = font.bitsPerPixel;
  if (font.glyphSize < 1 || font.glyphSize > 999 || (bits != 2 && bits != 4 && bits != 8)) return {};
  const int32_t size = font.glyphSize;
  const int32_t cell = (size + 7) / 8 * 8;
  const size_t record = size_t(cell) * size_t(cell) * size_t(bits) / 8;
  std::vector<uint8_t> out(64, 0);
  const char* tag = "user bitmap font";
  for (size_t i = 0; tag[i] != '\0'; ++i) out[i] = uint8_t(tag[i]);
  char digits[4];
  std::snprintf(digits, sizeof(digits), "%03d", size);
  out[41] = uint8_t(digits[0]);
  out[42] = uint8_t(digits[1]);
  out[43] = uint8_t(digits[2]);
  out[57] = uint8_t('0' + bits);
  const int32_t levels = (1 << bits) - 1;
  const int32_t step = 255 / levels;  // 1, 0x11 or 0x55
  for (const std::vector<uint8_t>& glyph : font.glyphs) {
    // One level per pixel of the whole cell, then packed.
    std::vector<uint8_t> level(size_t(cell) * size_t(cell), 0);
    for (int32_t y = 0; y < size; ++y) {
      for (int32_t x = 0; x < size; ++x) {
        const size_t at = size_t(y) * size_t(size) + size_t(x);
        const int32_t v = at < glyph.size() ? glyph[at] : 0;
        // Adding half a step rounds to the nearest level: at 4 bits the step is 17, so 8 gives 0
        // and 9 gives 1.
        level[size_t(y) * size_t(cell) + size_t(x)] = uint8_t((v + step / 2) / step);
      }
    }
    const size_t start = out.size();
    out.resize(start + record, 0);
    uint8_t* rec = out.data() + start;
    const int32_t rowsPerByte = 8 / bits;
    for (int32_t group = 0; group < cell / rowsPerByte; ++group) {
      for (int32_t x = 0; x < cell; ++x) {
        uint8_t byte = 0;
        for (int32_t r = 0; r < rowsPerByte; ++r) {
          // A byte holds pixels of one column from successive rows, the upper row in the low bits:
          // at 4 bits, level 3 above level 10 gives 0xA3.
          byte = uint8_t(byte | level[size_t(group * rowsPerByte + r) * size_t(cell) + size_t(x)] << (r * bits));
        }
        rec[size_t(group) * size_t(cell) + size_t(x)] = byte;
      }
    }
  }
  return out;
}

bool WriteMft(const std::string& hostPath, const SMftFont& font) {
  std::vector<uint8_t> bytes = BuildMft(font);
  return !bytes.empty() && WriteWholeFile(hostPath, bytes);
}

}  // namespace tsumugi::tools
