// Full-animation palette pictures from outside: the bytes are read by the
// effect's picture reader as a 64 x 48 picture, once with the byte budget of
// the whole input and once with a budget one short; every index and palette
// entry it hands back is touched, so a short or overlong read is seen.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "effects/library/CEffectFullAnime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int32_t kW = 64;
  constexpr int32_t kH = 48;
  std::vector<uint8_t> indices(kW * kH);
  uint32_t palette[256];
  for (int64_t budget : {static_cast<int64_t>(size), static_cast<int64_t>(size) - 1, int64_t{-1}}) {
    if (budget < -1) continue;
    FILE* f = fmemopen(const_cast<uint8_t*>(size ? data : reinterpret_cast<const uint8_t*>("")), size ? size : 1, "rb");
    if (!f) return 0;
    if (size == 0) std::fgetc(f);
    if (tsumugi::ReadFullAnimePicture(f, budget, kW, kH, palette, indices.data())) {
      uint32_t sum = 0;
      for (uint8_t i : indices) sum += palette[i];
      if (sum == 0xFFFFFFFFu) std::fputc(0, stderr);
    }
    std::fclose(f);
  }
  return 0;
}
