#include "graphics/filters/CFade.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CFade* TheFade = nullptr;

void CFade::Apply(int32_t screenPercent, int32_t r, int32_t g, int32_t b, int32_t colourPercent) {
  RepeatComponents(r, &g, &b, -1);
  const int32_t p1 = ClampInt(screenPercent, 0, 100);
  const int32_t p2 = colourPercent == -1 ? 100 - p1 : ClampInt(colourPercent, 0, 100);
  const int64_t k1 = p1 * 32767 / 100;
  const int64_t k2 = p2 * 32767 / 100;
  // The colour's share of each channel; beyond +-256 it saturates every result
  // alike, so the clamp keeps the 16-bit lanes exact.
  const int32_t colour[3] = {b, g, r};
  int32_t terms[4] = {0, 0, 0, 0};
  for (int c = 0; c < 3; ++c) terms[c] = ClampInt((2 * int64_t{colour[c]} * k2) >> 16, -256, 256);
  const uint32_t mul = static_cast<uint32_t>(2 * k1);
  ForWholeScreen([&](uint32_t* p, size_t n) { FadeRun(p, n, mul, terms); });
}

}  // namespace tsumugi
