// PNG bodies from outside: the bytes are read as a PNG body from a stream,
// bounded or not by a budget, and every held image is converted to pixels, mask
// and indices into planes of exactly its size (so any write past them is seen).
#include <cstdint>
#include <cstdio>
#include <vector>

#include "graphics/PngBody.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int created = tsumugi::CreatePngWorkArea();
  if (!created || size < 2) return 0;
  // The first byte chooses the budget: none, the stream's size, or a cut short of it.
  const uint8_t choice = data[0];
  ++data;
  --size;
  // Headers naming images of more than 4 M pixels only test allocation; the
  // reader's own limits are covered by the unit tests.
  if (size >= 24 && uint64_t{BigEndian32(data + 16)} * BigEndian32(data + 20) > (uint64_t{1} << 22)) return 0;
  FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  int64_t budget = choice % 3 == 0 ? -1 : choice % 3 == 1 ? static_cast<int64_t>(size) : static_cast<int64_t>(size) / 2;
  int ok = tsumugi::ReadPngBody(f, budget);
  std::fclose(f);
  if (!ok) return 0;

  const int64_t pixels = int64_t{tsumugi::PngImageWidth()} * tsumugi::PngImageHeight();
  if (pixels <= 0 || tsumugi::PngBytesRead() > static_cast<int64_t>(size)) __builtin_trap();
  std::vector<uint32_t> plane(static_cast<size_t>(pixels));
  std::vector<uint8_t> bytes(static_cast<size_t>(pixels));
  uint32_t palette[256];
  if (!tsumugi::PngRowsToPixels(plane.data(), pixels * 4)) __builtin_trap();
  if (tsumugi::PngAlphaToMask(bytes.data(), pixels) != tsumugi::PngHasAlpha()) __builtin_trap();
  if (tsumugi::PngPaletteToIndices(bytes.data(), pixels, palette) != tsumugi::PngIsPalette8()) __builtin_trap();
  for (uint32_t p : plane) {
    if (p > 0xFFFFFFu) __builtin_trap();
  }
  return 0;
}
