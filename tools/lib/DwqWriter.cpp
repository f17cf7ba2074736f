/*
 * Turns an in-memory picture into the bytes of a DWQ file and, through WriteDwq, into a file on
 * disk. BuildDwq derives from the kind byte which parts are needed, has Check refuse inconsistent
 * input, then joins the 64-byte header, the body and, where the kind has one, the mask block. The
 * helpers below Check index pixels, indices and mask without bounds tests, so Check has to run
 * before them. PackDwqRows serves both kind '3' bodies and every mask block. No state is kept
 * between calls.
 */
#include "lib/DwqWriter.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {
namespace {

constexpr int32_t kMaxPackedWidth = 8192;

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void AppendLE32(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  WriteLE32(b, v);
  out.insert(out.end(), b, b + 4);
}

// Keeps only the low 16 bits of v, low byte first.
void AppendLE16(std::vector<uint8_t>& out, int32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// The 14-byte file header and the 40-byte info header of a body.
void AppendBmpHeaders(std::vector<uint8_t>& out, int32_t width, int32_t height, int32_t bits,
                      int32_t paletteEntriesField, int64_t paletteBytes, int64_t pixelBytes) {
  out.push_back('B');
  out.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header, so this field is the size of the
  // whole block and the next offset, 54 + paletteBytes, is where the rows begin.
  AppendLE32(out, static_cast<int32_t>(54 + paletteBytes + pixelBytes));
  AppendLE32(out, 0);
  AppendLE32(out, static_cast<int32_t>(54 + paletteBytes));
  AppendLE32(out, 40);
  AppendLE32(out, width);
  AppendLE32(out, height);
  AppendLE16(out, 1);
  AppendLE16(out, bits);
  AppendLE32(out, 0);  // no compression
  AppendLE32(out, static_cast<int32_t>(pixelBytes));
  AppendLE32(out, 0);
  AppendLE32(out, 0);
  AppendLE32(out, paletteEntriesField);
  AppendLE32(out, 0);
}

// Palette entries go out blue first with a zero fourth byte, unlike the 24-bit pixels in BmpBody:
// 0x00112233 becomes 33 22 11 00 here.
void AppendPalette(std::vector<uint8_t>& out, const std::vector<uint32_t>& palette) {
  for (uint32_t c : palette) {
    out.push_back(static_cast<uint8_t>(c));        // blue
    out.push_back(static_cast<uint8_t>(c >> 8));   // green
    out.push_back(static_cast<uint8_t>(c >> 16));  // red
    out.push_back(0);
  }
}

// The mask block: headers, a 256-entry grey ramp (colours used 0, meaning 256)
// so that index = mask value, then the packed rows.
std::vector<uint8_t> MaskBlock(const SDwqPicture& p) {
  std::vector<uint32_t> ramp(256);
  for (uint32_t i = 0; i < 256; ++i) ramp[i] = i * 0x010101u;
  std::vector<uint8_t> packed = PackDwqRows(p.mask.data(), p.width, p.height);
  std::vector<uint8_t> out;
  // 1024 is the ramp's 256 entries of 4 bytes. The rows are packed beforehand because the headers
  // carry their packed length.
  AppendBmpHeaders(out, p.width, p.height, 8, 0, 1024, static_cast<int64_t>(packed.size()));
  AppendPalette(out, ramp);
  Append(out, packed);
  return out;
}

std::vector<uint8_t> BmpBody(const SDwqPicture& p, bool packed) {
  const int64_t w = p.width;
  const int64_t h = p.height;
  const bool eightBit = !p.indices.empty();
  // Only the header field changes sign; the rows are laid out from p.height either way.
  const int32_t height = p.negativeBmpHeight ? -p.height : p.height;
  std::vector<uint8_t> rows;
  if (packed) {
    rows = PackDwqRows(p.indices.data(), p.width, p.height);
  } else {
    // Plain rows are padded with zeros to a multiple of 4 bytes: a 24-bit row 5 pixels wide has 15
    // bytes and takes (15 + 3) & ~3 = 16. Packed rows get no padding.
    const int64_t stride = (w * (eightBit ? 1 : 3) + 3) & ~int64_t{3};
    rows.assign(static_cast<size_t>(stride * h), 0);
    for (int64_t y = 0; y < h; ++y) {
      uint8_t* row = rows.data() + y * stride;
      for (int64_t x = 0; x < w; ++x) {
        if (eightBit) {
          row[x] = p.indices[static_cast<size_t>(y * w + x)];
        } else {
          uint32_t c = p.pixels[static_cast<size_t>(y * w + x)];
          row[3 * x] = static_cast<uint8_t>(c >> 16);
          row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
          row[3 * x + 2] = static_cast<uint8_t>(c);
        }
      }
    }
  }
  const int64_t paletteBytes = eightBit ? 4 * static_cast<int64_t>(p.palette.size()) : 0;
  std::vector<uint8_t> out;
  AppendBmpHeaders(out, p.width, height, eightBit ? 8 : 24,
                   eightBit ? static_cast<int32_t>(p.palette.size()) : 0, paletteBytes,
                   static_cast<int64_t>(rows.size()));
  if (eightBit) AppendPalette(out, p.palette);
  Append(out, rows);
  return out;
}

// Returns the reason the picture cannot be written, or null when it can. The pixel count is
// computed in 64 bits, so large dimensions do not overflow before they are compared with the
// vector sizes.
const char* Check(const SDwqPicture& p, bool jpeg, bool png, bool packed, bool maskBlock) {
  const int64_t pixelCount = int64_t{p.width} * p.height;
  if (p.width <= 0 || p.height <= 0) return "width and height must be positive";
  if (jpeg || png) {
    if (p.stream.empty()) return "this kind needs an encoded stream";
    if (png && !p.mask.empty()) return "a PNG body carries its mask as its alpha channel";
  } else {
    // The two tests are equal when both vectors are empty or both are filled, so exactly one
    // source of pixels is accepted. BmpBody relies on this when it picks 8-bit output by indices
    // alone.
    if (p.indices.empty() == p.pixels.empty()) return "a BMP body needs either pixels or indices";
    if (!p.indices.empty() && static_cast<int64_t>(p.indices.size()) != pixelCount)
      return "indices must hold width x height entries";
    if (!p.pixels.empty() && static_cast<int64_t>(p.pixels.size()) != pixelCount)
      return "pixels must hold width x height entries";
    if (!p.indices.empty() && (p.palette.empty() || p.palette.size() > 256))
      return "an 8-bit body needs a palette of 1 to 256 entries";
    if (packed && p.indices.empty()) return "packed rows need indices";
    if (packed && p.width > kMaxPackedWidth) return "packed rows are at most 8192 wide";
  }
  if (maskBlock) {
    if (static_cast<int64_t>(p.mask.size()) != pixelCount)
      return "this kind needs a mask of width x height bytes";
    // Applies to unpacked bodies and JPEG kinds too, because the mask rows are packed whatever the
    // body is.
    if (p.width > kMaxPackedWidth) return "mask rows are at most 8192 wide";
  }
  return nullptr;
}

}  // namespace

// With width 6, a first row 7 0 0 0 5 5 becomes 7, 0 3, 5, 5; an identical second row XORs to
// zeros and becomes 0 6.
std::vector<uint8_t> PackDwqRows(const uint8_t* rows, int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  std::vector<uint8_t> previous(static_cast<size_t>(width > 0 ? width : 0), 0);
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = rows + y * width;
    for (int64_t x = 0; x < width;) {
      uint8_t b = row[x] ^ previous[static_cast<size_t>(x)];
      if (b != 0) {
        out.push_back(b);
        ++x;
        continue;
      }
      int64_t run = 0;
      // The run is at least 1, since b was zero, so x always advances. It stops at the row's end
      // and at 255, the most one byte holds: 300 zeros become 0 255 0 45.
      while (x + run < width && run < 255 && (row[x + run] ^ previous[static_cast<size_t>(x + run)]) == 0)
        ++run;
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(run));
      x += run;
    }
    // The next row is XORed with this row's original bytes, not with its coded form.
    std::memcpy(previous.data(), row, previous.size());
  }
  return out;
}

std::vector<uint8_t> BuildDwq(const SDwqPicture& p, std::string* error) {
  const bool jpeg = p.kind == '5' || p.kind == '7';
  const bool png = p.kind == '8';
  const bool packed = p.kind == '3';
  const bool maskBlock = p.kind == '2' || p.kind == '3' || p.kind == '7';
  if (const char* why = Check(p, jpeg, png, packed, maskBlock)) {
    if (error) *error = why;
    return {};
  }
  std::vector<uint8_t> body = (jpeg || png) ? p.stream : BmpBody(p, packed);
  std::vector<uint8_t> out(64, 0);
  // Copies the 11 characters without the terminating zero; the rest of the header starts out as
  // zeros.
  std::memcpy(out.data(), "DWQ tsumugi", 11);
  if (p.maskRect) {
    WriteLE32(out.data() + 16, p.maskRect->top);
    WriteLE32(out.data() + 20, p.maskRect->left);
    WriteLE32(out.data() + 24, p.maskRect->rightMargin);
    WriteLE32(out.data() + 28, p.maskRect->bottomMargin);
  }
  // Counts the body alone, in packed form for kind '3'; a mask block, when there is one, starts at
  // 64 plus this value.
  WriteLE32(out.data() + 32, static_cast<int32_t>(body.size()));
  WriteLE32(out.data() + 36, p.width);
  WriteLE32(out.data() + 40, p.height);
  out[57] = static_cast<uint8_t>(p.kind);
  out[58] = p.maskRect ? 'A' : ' ';
  Append(out, body);
  if (maskBlock) Append(out, MaskBlock(p));
  return out;
}

bool WriteDwq(const std::string& hostPath, const SDwqPicture& picture, std::string* error) {
  std::vector<uint8_t> bytes = BuildDwq(picture, error);
  // A successful build holds at least the 64-byte header, so an empty result can only mean
  // failure, and BuildDwq has already set the reason.
  if (bytes.empty()) return false;
  if (!WriteWholeFile(hostPath, bytes)) {
    if (error) *error = "cannot write " + hostPath;
    return false;
  }
  return true;
}

}  // namespace tsumugi::tools
