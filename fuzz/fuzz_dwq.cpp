// DWQ pictures from outside: the bytes become "dwq\x.dwq" in a temporary game
// folder and are loaded through CPicture::LoadDWQ, as 32-bit pixels and kept as
// indices. A loaded picture must hold planes that cover its size and an opaque
// rectangle inside it; every byte of its planes is read, so any plane shorter
// than it claims is seen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzGameFolder.h"
#include "base/ByteOrder.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"

namespace {

void Prepare() { tsumugi::OpenPicturePacks(); }

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Headers naming pictures of more than 4 M pixels before any data only test
// allocation; the loader's limits are covered by the unit tests.
bool NamesHugePicture(const uint8_t* data, size_t size) {
  if (size < 64) return false;
  const char kind = static_cast<char>(data[57]);
  if (kind == '5' || kind == '7') {
    int64_t w = tsumugi::ReadLE32(data + 36), h = tsumugi::ReadLE32(data + 40);
    return w * h > (int64_t{1} << 22) || -w * h > (int64_t{1} << 22);
  }
  if (kind == '8' && size >= 64 + 24) {
    return uint64_t{BigEndian32(data + 64 + 16)} * BigEndian32(data + 64 + 20) > (uint64_t{1} << 22);
  }
  return false;
}

void Check(const tsumugi::CPicture& p) {
  if (!p.loaded) return;
  const int64_t n = int64_t{p.width} * p.height;
  if (p.width <= 0 || p.height <= 0 || !p.HasPixels()) __builtin_trap();
  const int64_t bytes = p.indexed ? n : 4 * n;
  if (p.pixelCapacity < bytes || (p.indexed && !p.palette)) __builtin_trap();
  if (p.hasMask && (!p.mask || p.maskCapacity < n)) __builtin_trap();
  if (p.opaqueLeft < 0 || p.opaqueRight > p.width || p.opaqueTop < 0 || p.opaqueBottom > p.height)
    __builtin_trap();
  volatile uint8_t sum = 0;
  for (int64_t i = 0; i < bytes; ++i) sum = sum + p.Indices()[i];
  if (p.hasMask) {
    for (int64_t i = 0; i < n; ++i) sum = sum + p.mask[i];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::CFuzzGameFolder folder(Prepare);
  if (NamesHugePicture(data, size) || !tsumugi::fuzzing::WriteFuzzInput("dwq/x.dwq", data, size)) return 0;
  static tsumugi::CPicture picture;
  for (int keepIndices = 0; keepIndices < 2; ++keepIndices) {
    picture.Release();
    picture.LoadDWQ("x", keepIndices);
    Check(picture);
  }
  return 0;
}
