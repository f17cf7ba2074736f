// CPicture::LoadDWQ: a picture name to a loaded picture. A DWQ file is a 64-byte
// header and a body (BMP with plain or packed rows, a JPEG stream or a PNG
// stream), optionally followed by an 8-bit mask block. Header, little-endian:
//   16..31  mask rectangle: top, left, right margin, bottom margin (int32 each)
//   32      body size in bytes      36  width      40  height (its absolute value)
//   57      body kind: '2' BMP + mask, '3' packed 8-bit BMP + mask, '5' JPEG,
//           '7' JPEG + mask, '8' PNG (alpha is the mask), others plain BMP
//   58      'A' when the mask rectangle is valid (kinds with a mask only)
// BMP bodies are not standard BMP files: rows run top row first whatever the
// sign of the height, and 24-bit pixels are stored red, green, blue.
//
// Every size is checked against the file, the shared read buffer and the
// format's limits before anything is written; a damaged or truncated picture is
// left unloaded (loaded 0, name cleared) with a line on stderr.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "data/FileOpen.h"
#include "graphics/CPicture.h"
#include "graphics/JpegBody.h"
#include "graphics/PicturePacks.h"
#include "graphics/PictureSettings.h"
#include "graphics/PngBody.h"

namespace tsumugi {
namespace {

// Packed rows, mask rows and rows read one at a time are at most this wide.
constexpr int64_t kMaxRowWidth = 8192;
// Neither side of a picture may exceed this, nor its plane kMaxPlaneBytes.
constexpr int64_t kMaxPictureSide = 32768;
constexpr int64_t kMaxPlaneBytes = int64_t{1} << 30;
constexpr size_t kPaletteBlockBytes = 1088;

// Reads from the picture's stream, never more than the bytes the picture may
// take (the loose file, or its pack entry); every byte read is taken from the
// picture's byte budget.
struct SPictureReader {
  FILE* file;
  CPicture& picture;
  int64_t available;

  // All n bytes, or false.
  bool Read(void* out, int64_t n) { return n >= 0 && n <= available && ReadUpTo(out, n) == n; }
  int64_t ReadUpTo(void* out, int64_t n) {
    if (n > available) n = available;
    if (n <= 0) return 0;
    size_t got = std::fread(out, 1, static_cast<size_t>(n), file);
    available -= static_cast<int64_t>(got);
    picture.byteBudget -= static_cast<int64_t>(got);
    return static_cast<int64_t>(got);
  }
};

int32_t ReadLE16(const uint8_t* p) { return p[0] | p[1] << 8; }

int64_t Abs64(int32_t v) { return v < 0 ? -int64_t{v} : int64_t{v}; }

// Colours used: 0 means 256; more than 256 cannot be held. -1 when too many.
int64_t PaletteEntries(const uint8_t* infoHeader) {
  const int64_t used = static_cast<uint32_t>(ReadLE32(infoHeader + 32));
  if (used == 0) return 256;
  return used > 256 ? -1 : used;
}

// Rebuilds packed rows: a non-zero byte is a literal index, a zero byte and a
// count n stand for n zeros (a run passing the row's end is cut there); each row
// is then XORed with the row before it (zeros before the first). Since XOR with
// zero keeps a byte, the row is built in place over the previous one. emit(y,
// row) takes each finished row. False when the data ends before the last row.
template <class Emit>
bool UnpackRows(const uint8_t* data, int64_t length, int64_t width, int64_t height, Emit emit) {
  uint8_t row[kMaxRowWidth] = {};
  const uint8_t* p = data;
  const uint8_t* end = data + length;
  for (int64_t y = 0; y < height; ++y) {
    int64_t x = 0;
    while (x < width) {
      if (p == end) return false;
      uint8_t code = *p++;
      if (code != 0) {
        row[x++] ^= code;
      } else {
        if (p == end) return false;
        x += *p++;
      }
    }
    emit(y, row);
  }
  return true;
}

// The fewest code bytes that can fill height rows of width: a code covers at most 255 pixels.
bool PackedDataCanFill(int64_t length, int64_t width, int64_t height) {
  return height * ((width + 254) / 255) <= length;
}

bool EnsurePalette(CPicture& p) {
  if (!p.paletteBlock) {
    p.paletteBlock.reset(new (std::nothrow) uint8_t[kPaletteBlockBytes]);
    if (!p.paletteBlock) return false;
    auto at = reinterpret_cast<uintptr_t>(p.paletteBlock.get());
    p.palette = reinterpret_cast<uint32_t*>(p.paletteBlock.get() + (64 - at % 64) % 64);
  }
  return true;
}

// The opaque rectangle from the mask (a marked byte is a non-zero one): the
// first marked row and column, each less one unless 0; the right edge two or
// three columns past the last marked column (never beyond the picture); the
// bottom is the picture's.
void OpaqueRectFromMask(CPicture& p) {
  const int64_t w = p.width;
  const int64_t h = p.height;
  std::unique_ptr<uint8_t[]> columns(new (std::nothrow) uint8_t[static_cast<size_t>(w)]());
  if (!columns) {
    p.opaqueLeft = 0, p.opaqueRight = p.width, p.opaqueTop = 0, p.opaqueBottom = p.height;
    return;
  }
  int64_t firstRow = -1;
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = p.mask + y * w;
    uint8_t any = 0;
    for (int64_t x = 0; x < w; ++x) {
      columns[x] |= row[x];
      any |= row[x];
    }
    if (any && firstRow < 0) firstRow = y;
  }
  int64_t firstColumn = -1;
  int64_t lastColumn = -1;
  for (int64_t x = 0; x < w; ++x) {
    if (!columns[x]) continue;
    if (firstColumn < 0) firstColumn = x;
    lastColumn = x;
  }
  int64_t top = firstRow < 0 ? h - 1 : (firstRow > 0 ? firstRow - 1 : 0);
  int64_t left = firstColumn < 0 ? w - 1 : (firstColumn > 0 ? firstColumn - 1 : 0);
  int64_t k = lastColumn < 0 ? 1 : (lastColumn == w - 1 ? w : lastColumn + 2);
  int64_t right = k >= w - 1 ? k : k + 1;
  p.opaqueTop = static_cast<int32_t>(top);
  p.opaqueLeft = static_cast<int32_t>(left);
  p.opaqueRight = static_cast<int32_t>(right);
  p.opaqueBottom = p.height;
}

int32_t ClampToSide(int64_t v, int32_t side) { return static_cast<int32_t>(v < 0 ? 0 : v > side ? side : v); }

// Plain rows of stride bytes, read many rows at a time through the shared
// buffer; convert(y, bytes) turns one stored row into the plane's row y.
template <class Convert>
const char* ReadPlainRows(SPictureReader& in, uint8_t* buffer, int64_t bufferSize, int64_t stride,
                          int64_t height, Convert convert) {
  if (stride * height > in.available) return "its rows are truncated";
  const int64_t chunk = std::min(height, bufferSize / stride);
  for (int64_t y = 0; y < height; y += chunk) {
    int64_t rows = std::min(chunk, height - y);
    if (!in.Read(buffer, rows * stride)) return "its rows are truncated";
    for (int64_t r = 0; r < rows; ++r) convert(y + r, buffer + r * stride);
  }
  return nullptr;
}

const char* DecodeBmpBody(CPicture& p, SPictureReader& in, uint8_t* buffer, int64_t bufferSize,
                          int keepIndices) {
  if (!in.Read(p.bmpFileHeader, 14) || !in.Read(p.bmpInfoHeader, 40)) return "its BMP headers are truncated";
  const uint8_t* info = p.bmpInfoHeader;
  const int64_t w = ReadLE32(info + 4);
  const int64_t h = Abs64(ReadLE32(info + 8));
  const int32_t bits = ReadLE16(info + 14);
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return "its BMP size is out of range";
  if (bits != 8 && bits != 24) return "its BMP bit count is neither 8 nor 24";
  if (p.packedBody && bits != 8) return "its packed rows are not 8 bits per pixel";

  uint32_t colours[256] = {};
  int64_t entries = 0;
  if (bits == 8) {
    entries = PaletteEntries(info);
    if (entries < 0) return "its palette has more than 256 entries";
    if (!in.Read(buffer, 4 * entries)) return "its palette is truncated";
    for (int64_t i = 0; i < entries; ++i) {
      const uint8_t* e = buffer + 4 * i;  // blue, green, red, reserved
      colours[i] = uint32_t{e[2]} << 16 | uint32_t{e[1]} << 8 | e[0];
    }
  }
  const bool keep = keepIndices && bits == 8;
  const int64_t stride = (w * bits / 8 + 3) & ~int64_t{3};
  const int64_t needed = keep ? w * h : w * h * 4;
  if (needed > kMaxPlaneBytes) return "it is too large";

  int64_t packedLength = 0;
  if (p.packedBody) {
    if (w > kMaxRowWidth) return "its packed rows are wider than 8192 pixels";
    packedLength = int64_t{p.bodySize} - 54 - 4 * entries;
    if (packedLength < 0 || packedLength > bufferSize) return "its packed data size is out of range";
    if (packedLength > in.available) return "its packed data is truncated";
    if (!PackedDataCanFill(packedLength, w, h)) return "its packed data is too short for its rows";
  } else {
    if (bits == 8 && stride > kMaxRowWidth) return "its rows are longer than 8192 bytes";
    if (stride > bufferSize) return "its rows are longer than the read buffer";
    if (stride * h > in.available) return "its rows are truncated";
  }
  if (!p.AllocPixels(needed + 64)) return "there is no memory for its pixels";
  if (keep && !EnsurePalette(p)) return "there is no memory for its palette";
  p.width = static_cast<int32_t>(w);
  p.height = static_cast<int32_t>(h);
  p.bmpStride = static_cast<int32_t>(stride);

  uint8_t* indices = p.WriteIndices();
  uint32_t* pixels = p.WritePixels32();
  auto emitIndices = [&](int64_t y, const uint8_t* row) {
    if (keep) {
      std::memcpy(indices + y * w, row, static_cast<size_t>(w));
    } else {
      uint32_t* out = pixels + y * w;
      for (int64_t x = 0; x < w; ++x) out[x] = colours[row[x]];
    }
  };
  if (p.packedBody) {
    if (!in.Read(buffer, packedLength)) return "its packed data is truncated";
    if (!UnpackRows(buffer, packedLength, w, h, emitIndices)) return "its packed rows are truncated";
  } else if (bits == 8) {
    if (const char* e = ReadPlainRows(in, buffer, bufferSize, stride, h, emitIndices)) return e;
  } else {
    auto emitRgb = [&](int64_t y, const uint8_t* row) {
      uint32_t* out = pixels + y * w;
      for (int64_t x = 0; x < w; ++x, row += 3)
        out[x] = uint32_t{row[0]} << 16 | uint32_t{row[1]} << 8 | row[2];
    };
    if (const char* e = ReadPlainRows(in, buffer, bufferSize, stride, h, emitRgb)) return e;
  }
  if (keep) {
    std::memcpy(p.palette, colours, sizeof colours);
    p.indexed = 1;
  }
  return nullptr;
}

const char* DecodeJpeg(CPicture& p, SPictureReader& in, uint8_t* buffer, int64_t bufferSize) {
  const int64_t w = ReadLE32(p.dwqHeader + 36);
  const int64_t h = Abs64(ReadLE32(p.dwqHeader + 40));
  if (w < 0 || w > kMaxPictureSide || h > kMaxPictureSide || w * h * 4 > kMaxPlaneBytes)
    return "its size is out of range";
  if (p.bodySize < 0 || p.bodySize > bufferSize) return "its JPEG body size is out of range";
  if (!p.AllocPixels(w * h * 4 + 64)) return "there is no memory for its pixels";
  p.width = static_cast<int32_t>(w);
  p.height = static_cast<int32_t>(h);
  if (!in.Read(buffer, p.bodySize)) return "its JPEG body is truncated";
  // The decoder sizes the picture from the stream's frame header.
  if (!DecodeJpegBody(&p, buffer, static_cast<size_t>(p.bodySize))) return "its JPEG body is damaged";
  if (p.width < 0 || p.height < 0 || int64_t{p.width} * p.height * 4 > p.pixelCapacity)
    return "its JPEG body does not fit its plane";
  // A body without a frame keeps the header's size, which may be empty.
  if (p.width == 0 || p.height == 0) return "its JPEG body has no frame and its header no size";
  return nullptr;
}

// The PNG body; the image's own size decides the plane. Its alpha channel,
// when it has one, becomes the mask.
const char* DecodePng(CPicture& p, SPictureReader& in, int keepIndices) {
  int ok = ReadPngBody(in.file, in.available);
  in.available -= PngBytesRead();
  p.byteBudget -= PngBytesRead();
  if (!ok) {
    static thread_local std::string reason;
    reason = std::string("its PNG body is damaged (") + PngLastError() + ")";
    return reason.c_str();
  }
  const int64_t w = PngImageWidth();
  const int64_t h = PngImageHeight();
  const bool keep = keepIndices && PngIsPalette8();
  if (!p.AllocPixels((keep ? w * h : w * h * 4) + 64)) return "there is no memory for its pixels";
  p.width = static_cast<int32_t>(w);
  p.height = static_cast<int32_t>(h);
  if (keep) {
    if (!EnsurePalette(p)) return "there is no memory for its palette";
    if (!PngPaletteToIndices(p.WriteIndices(), p.pixelCapacity, p.palette))
      return "its PNG rows cannot be kept as indices";
    p.indexed = 1;
    return nullptr;
  }
  if (!PngRowsToPixels(p.WritePixels32(), p.pixelCapacity)) return "its PNG samples cannot be converted";
  if (PngHasAlpha()) {
    if (!p.AllocMask(w * h)) return "there is no memory for its mask";
    if (!PngAlphaToMask(p.mask, p.maskCapacity)) return "its PNG alpha cannot be converted";
    p.maskInFile = 1;
  }
  return nullptr;
}

// The mask block after the body: BMP file and info headers (only the colours
// used are read), a palette whose red bytes are the mask values, then packed
// rows of the picture's size. Its length is not stored: the rest of the
// picture's bytes is read, at most a buffer full.
const char* ReadMaskBlock(CPicture& p, SPictureReader& in, uint8_t* buffer, int64_t bufferSize) {
  uint8_t headers[54];
  if (!in.Read(headers, 54)) return "its mask headers are truncated";
  const int64_t entries = PaletteEntries(headers + 14);
  if (entries < 0) return "its mask palette has more than 256 entries";
  if (!in.Read(buffer, 4 * entries)) return "its mask palette is truncated";
  uint8_t values[256] = {};
  for (int64_t i = 0; i < entries; ++i) values[i] = buffer[4 * i + 2];
  const int64_t w = p.width;
  const int64_t h = p.height;
  if (w > kMaxRowWidth) return "its mask rows are wider than 8192 pixels";
  int64_t length = in.ReadUpTo(buffer, bufferSize);
  if (!PackedDataCanFill(length, w, h)) return "its mask is truncated";
  if (!p.AllocMask(w * h)) return "there is no memory for its mask";
  uint8_t* mask = p.mask;
  bool full = UnpackRows(buffer, length, w, h, [&](int64_t y, const uint8_t* row) {
    uint8_t* out = mask + y * w;
    for (int64_t x = 0; x < w; ++x) out[x] = values[row[x]];
  });
  if (!full) return "its mask is truncated";
  return nullptr;
}

const char* DecodeDwq(CPicture& p, SPictureReader& in, int keepIndices) {
  uint8_t* buffer = SharedReadBuffer();
  const int64_t bufferSize = static_cast<int64_t>(SharedReadBufferSize());
  if (!buffer) return "the picture packs are not open, so there is no read buffer";
  p.jpegBody = p.maskInFile = p.packedBody = p.pngBody = p.maskRectGiven = 0;
  if (!in.Read(p.dwqHeader, 64)) return "its header is truncated";
  const uint8_t* header = p.dwqHeader;
  const char kind = static_cast<char>(header[57]);
  const bool kindHasMask = kind == '2' || kind == '3' || kind == '7' || kind == '8';
  p.jpegBody = kind == '5' || kind == '7';
  p.pngBody = kind == '8';
  p.packedBody = kind == '3';
  p.maskInFile = kind == '2' || kind == '3' || kind == '7';
  p.maskRectGiven = kindHasMask && header[58] == 'A';
  p.bodySize = ReadLE32(header + 32);

  const char* failure = p.jpegBody  ? DecodeJpeg(p, in, buffer, bufferSize)
                        : p.pngBody ? DecodePng(p, in, keepIndices)
                                    : DecodeBmpBody(p, in, buffer, bufferSize, keepIndices);
  if (p.pngBody) ReleasePngBody();
  if (failure) return failure;
  if (p.maskInFile && !p.pngBody) {
    if (const char* e = ReadMaskBlock(p, in, buffer, bufferSize)) return e;
  }
  p.hasMask = p.maskInFile;

  p.opaqueLeft = 0, p.opaqueRight = p.width, p.opaqueTop = 0, p.opaqueBottom = p.height;
  if (p.maskRectGiven) {
    p.opaqueLeft = ClampToSide(ReadLE32(header + 20), p.width);
    p.opaqueTop = ClampToSide(ReadLE32(header + 16), p.height);
    p.opaqueRight = ClampToSide(int64_t{p.width} - ReadLE32(header + 24), p.width);
    p.opaqueBottom = ClampToSide(int64_t{p.height} - ReadLE32(header + 28), p.height);
  } else if (p.hasMask && !p.indexed) {
    OpaqueRectFromMask(p);
  }
  return nullptr;
}

void ShowNotFound(const char* pictureName) {
  std::string text = "LOAD DWQ ERROR(File Not Found)\n";
  text += pictureName;
  text += "\nmode=" + std::to_string(CurrentModeNumber());
  ReportError(text, "Error", EErrorReportIcon::kWarning);
}

}  // namespace

int CPicture::LoadDWQ(const char* pictureName, int keepIndices, int /*unused*/) {
  if (!pictureName) pictureName = "";
  // The name already loaded reads nothing. A failed load keeps no name, so it is tried again.
  if (loaded && name[0] != '\0' && std::strcmp(pictureName, name) == 0) return 1;
  indexed = 0;
  hasMask = 0;
  loaded = 0;
  name[0] = '\0';
  path[0] = '\0';
  const size_t length = std::strlen(pictureName);
  // The path "dwq\NAME.dwq" must fit the path field.
  if (length + 9 > static_cast<size_t>(kNameSize)) {
    std::fprintf(stderr, "LOAD DWQ ERROR(name too long)\n%s\n", Cp932ToUtf8Lossy(pictureName).c_str());
    if (LoadErrorPrintFlag()) ShowNotFound(pictureName);
    return 0;
  }
  std::memcpy(name, pictureName, length + 1);
  // "%s\%s.%s" with the folder "dwq", the name and the extension "dwq".
  std::memcpy(path, "dwq\\", 4);
  std::memcpy(path + 4, name, length);
  std::memcpy(path + 4 + length, ".dwq", 5);

  int64_t available = 0;
  UniqueFile file(OpenPictureStream(*this, path, name, &available));
  if (!file) {
    if (LoadErrorPrintFlag()) ShowNotFound(name);
    name[0] = '\0';
    return 0;
  }
  SPictureReader in{file.get(), *this, available};
  if (const char* failure = DecodeDwq(*this, in, keepIndices)) {
    std::fprintf(stderr, "LOAD DWQ ERROR(%s)\n%s\n", failure, Cp932ToUtf8Lossy(name).c_str());
    indexed = 0;
    hasMask = 0;
    maskInFile = 0;
    name[0] = '\0';
    return 0;
  }
  loaded = 1;
  return 1;
}

}  // namespace tsumugi
