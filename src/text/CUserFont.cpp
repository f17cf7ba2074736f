/*
 * Checks a bitmap font file and expands its packed glyph records to one coverage byte per pixel.
 * Load validates the header and sizes the buffers; after that a character passes through
 * GlyphNumber, Unpack and GetGlyph, in that order. The buffers hold a single glyph, so the pointer
 * from GetGlyph must be used up before the next Unpack, GetGlyph or Load.
 */
#include "text/CUserFont.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tsumugi {
namespace {

bool Digit(uint8_t b) { return b >= '0' && b <= '9'; }

}  // namespace

// The reset comes first, so a rejected file leaves an empty font, not the previous one.
bool CUserFont::Load(std::vector<uint8_t> bytes) {
  *this = CUserFont{};
  if (bytes.size() < size_t(kHeaderSize)) return false;
  if (!Digit(bytes[41]) || !Digit(bytes[42]) || !Digit(bytes[43]) || !Digit(bytes[57])) return false;
  const int32_t size = (bytes[41] - '0') * 100 + (bytes[42] - '0') * 10 + (bytes[43] - '0');
  const int32_t bits = bytes[57] - '0';
  if (size < 1 || size > kMaxGlyphSize || (bits != 2 && bits != 4 && bits != 8)) return false;
  data = std::move(bytes);
  glyphSize = size;
  bitsPerPixel = bits;
  // Size 26 gives 33 / 8 * 8 = 32; size 24 stays 24.
  cellSize = (size + 7) / 8 * 8;
  unpacked.assign(size_t(cellSize) * size_t(cellSize), 0);
  glyphBuffer.assign(size_t(glyphSize) * size_t(glyphSize), 0);
  return true;
}

int32_t CUserFont::GlyphNumber(uint8_t lead, uint8_t trail) {
  if (trail < 0x3F) return 0;
  if (lead >= 0x81 && lead <= 0x9F) return (lead - 0x81) * 192 + (trail - 0x40) + 1;
  // Subtracting 0xC1 closes the gap between the lead ranges: 0x9FFF is glyph 5952 and 0xE040 is 31
  // * 192 + 1 = 5953.
  if (lead >= 0xE0 && lead <= 0xEF) return (lead - 0xC1) * 192 + (trail - 0x40) + 1;
  return 0;
}

int32_t CUserFont::RecordCount() const {
  const int32_t record = RecordSize();
  // An empty font has record size 0 and must leave before the division, which drops a cut-off last
  // record.
  if (record <= 0 || data.size() < size_t(kHeaderSize)) return 0;
  return static_cast<int32_t>((data.size() - size_t(kHeaderSize)) / size_t(record));
}

const uint8_t* CUserFont::Record(int32_t glyph) const {
  // Number 0 means blank, yet offsets still count record 0, so glyph 1 starts one record after the
  // header.
  if (glyph <= 0 || glyph >= RecordCount()) return nullptr;
  return data.data() + kHeaderSize + size_t(glyph) * size_t(RecordSize());
}

void CUserFont::Unpack8Bit(int32_t glyph) {
  // At another depth a record has fewer than cell x cell bytes, and the copy below would overrun
  // it.
  const uint8_t* record = bitsPerPixel == 8 ? Record(glyph) : nullptr;
  if (!record) {
    std::fill(unpacked.begin(), unpacked.end(), 0);
    return;
  }
  std::memcpy(unpacked.data(), record, unpacked.size());
}

// Per pair of rows, one byte per column: the low nibble is the upper row. The
// rows are worked through 8 bytes at a time (the cell is a multiple of 8 wide).
void CUserFont::Unpack4Bit(int32_t glyph) {
  const uint8_t* record = bitsPerPixel == 4 ? Record(glyph) : nullptr;
  if (!record) {
    std::fill(unpacked.begin(), unpacked.end(), 0);
    return;
  }
  const size_t c = size_t(cellSize);
  for (size_t pair = 0; pair < c / 2; ++pair) {
    const uint8_t* in = record + pair * c;
    uint8_t* upper = unpacked.data() + (2 * pair) * c;
    uint8_t* lower = upper + c;
    for (size_t x = 0; x < c; x += 8) {
      for (size_t k = 0; k < 8; ++k) {
        const uint8_t v = in[x + k];
        // Times 0x11 spreads 0..15 over 0..255: v = 0xF8 gives 0x88 above and 0xFF below.
        upper[x + k] = uint8_t((v & 0x0F) * 0x11);
        lower[x + k] = uint8_t((v >> 4) * 0x11);
      }
    }
  }
}

// Per group of four rows, one byte per column: bits 0-1 the first row ..
// bits 6-7 the fourth.
void CUserFont::Unpack2Bit(int32_t glyph) {
  const uint8_t* record = bitsPerPixel == 2 ? Record(glyph) : nullptr;
  if (!record) {
    std::fill(unpacked.begin(), unpacked.end(), 0);
    return;
  }
  const size_t c = size_t(cellSize);
  for (size_t group = 0; group < c / 4; ++group) {
    const uint8_t* in = record + group * c;
    uint8_t* row = unpacked.data() + (4 * group) * c;
    for (size_t x = 0; x < c; x += 8) {
      for (size_t k = 0; k < 8; ++k) {
        const uint8_t v = in[x + k];
        // Times 0x55 maps 0..3 to 0, 85, 170 and 255; v = 0xE4 gives the four rows these values in
        // that order.
        for (size_t r = 0; r < 4; ++r) row[r * c + x + k] = uint8_t(((v >> (2 * r)) & 3) * 0x55);
      }
    }
  }
}

void CUserFont::Unpack(int32_t glyph) {
  switch (bitsPerPixel) {
    case 2: Unpack2Bit(glyph); break;
    case 4: Unpack4Bit(glyph); break;
    case 8: Unpack8Bit(glyph); break;
    default: std::fill(unpacked.begin(), unpacked.end(), 0); break;
  }
}

const uint8_t* CUserFont::GetGlyph() {
  // Without padding the unpacked cell already has the right row stride. Otherwise the padding on
  // the right and at the bottom is dropped: size 26 keeps 26 bytes from each of the first 26 rows
  // of 32.
  if (glyphSize == cellSize) return unpacked.data();
  for (int32_t y = 0; y < glyphSize; ++y) {
    std::memcpy(glyphBuffer.data() + size_t(y) * size_t(glyphSize), unpacked.data() + size_t(y) * size_t(cellSize),
                size_t(glyphSize));
  }
  return glyphBuffer.data();
}

}  // namespace tsumugi
