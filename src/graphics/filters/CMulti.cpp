/*
 * Turns three percents into per-channel weights, then scales the screen or a clipped rectangle by
 * them.
 */
#include "graphics/filters/CMulti.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CMulti* TheMulti = nullptr;

namespace {

struct SMultiWeights {
  uint32_t k[3];  // B, G, R; 0-256
};

SMultiWeights ResolveWeights(int32_t r, int32_t g, int32_t b) {
  // This must come before the clamp below, which would turn a -1 into 0 and black out the channel.
  RepeatComponents(r, &g, &b, -1);
  const int32_t percents[3] = {b, g, r};
  SMultiWeights weights;
  // Percents become truncated 256ths: 100 gives 256, 50 gives 128 and 33 gives 84.
  for (int c = 0; c < 3; ++c) weights.k[c] = static_cast<uint32_t>(ClampInt(percents[c], 0, 100) * 256 / 100);
  return weights;
}

}  // namespace

void CMulti::Apply(int32_t rPercent, int32_t gPercent, int32_t bPercent) {
  const SMultiWeights weights = ResolveWeights(rPercent, gPercent, bPercent);
  ForWholeScreen([&](uint32_t* p, size_t n) { MultiRun(p, n, weights.k); });
}

void CMulti::ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t rPercent, int32_t gPercent,
                       int32_t bPercent) {
  const SMultiWeights weights = ResolveWeights(rPercent, gPercent, bPercent);
  ApplyFilterRect(
      x, y, w, h, [&] { Apply(rPercent, gPercent, bPercent); },
      [&](uint32_t* p, size_t n) { MultiRun(p, n, weights.k); });
}

}  // namespace tsumugi
