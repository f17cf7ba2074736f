// A bitmap font shipped with a game ("zuq\%s.mft"): a 64-byte header naming the
// glyph size and the bits per pixel (2, 4 or 8), then one record per glyph of
// cell x cell pixels (cell = glyph size rounded up to a multiple of 8). Double-
// byte characters are numbered in rows of 192 from 0x8140 (glyph 1) on; every
// other cell, and every number past the records in the file, is blank.
#pragma once

#include <cstdint>
#include <vector>

namespace tsumugi {

class CUserFont {
 public:
  static constexpr int32_t kHeaderSize = 64;
  static constexpr int32_t kMaxGlyphSize = 72;

  // An empty font: glyph size 0, so that it matches no font size.
  CUserFont() = default;

  // Takes the file's bytes. False (and the font stays empty) when the file is
  // shorter than its header or the header names a glyph size outside 1..72 or a
  // bit depth other than 2, 4 and 8.
  bool Load(std::vector<uint8_t> bytes);

  // The glyph number of a double-byte character, 0 (blank) for other cells.
  static int32_t GlyphNumber(uint8_t lead, uint8_t trail);

  // Fill the unpack buffer from a record (a blank glyph for numbers without one).
  void Unpack2Bit(int32_t glyph);
  void Unpack4Bit(int32_t glyph);
  void Unpack8Bit(int32_t glyph);
  // Unpacks with the unpacker of the font's bit depth.
  void Unpack(int32_t glyph);
  // The unpacked glyph as glyphSize x glyphSize coverage bytes.
  const uint8_t* GetGlyph();

  int32_t RecordSize() const { return cellSize * cellSize * bitsPerPixel / 8; }
  int32_t RecordCount() const;

  std::vector<uint8_t> data;        // the file
  std::vector<uint8_t> unpacked;    // cell x cell
  std::vector<uint8_t> glyphBuffer; // glyphSize x glyphSize
  int32_t glyphSize = 0;
  int32_t bitsPerPixel = 0;
  int32_t cellSize = 0;

 private:
  // The record's bytes, null when the file holds no such record.
  const uint8_t* Record(int32_t glyph) const;
};

}  // namespace tsumugi
