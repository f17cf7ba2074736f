// User font files from outside: every file is loaded, and when it is taken,
// the first glyphs, the last one and a few beyond the records are unpacked and
// read back whole.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/CUserFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::CUserFont font;
  if (!font.Load(std::vector<uint8_t>(data, data + size))) return 0;
  const int32_t records = font.RecordCount();
  const int32_t picks[] = {0, 1, 2, records - 1, records, records + 7, 0x7FFFFFFF};
  uint32_t sum = 0;
  for (int32_t glyph : picks) {
    font.Unpack(glyph);
    const uint8_t* g = font.GetGlyph();
    for (int32_t i = 0; i < font.glyphSize * font.glyphSize; ++i) sum += g[i];
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
