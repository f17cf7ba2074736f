// The weights the shape fills blend with, shared by the boxes, ellipses and rings.
#pragma once

#include <cstdint>

#include "graphics/PixelRuns.h"

namespace tsumugi {

// Translucent ellipses and rings: the colour weighs percent x 256 / 100 and the
// screen (100 - percent) x 256 / 100, so the two may sum to 255. Percents
// beyond 0-100 extrapolate and the results saturate; beyond +-1,000,000 they
// count as +-1,000,000, which keeps the weighted colour within 64 bits.
inline SConstantBlend ShapeTransBlend(int32_t r, int32_t g, int32_t b, int32_t percent) {
  const int64_t p = ClampInt(percent, -1000000, 1000000);
  return MakeConstantBlend(r, g, b, p * 256 / 100, (100 - p) * 256 / 100);
}

// Additive boxes, ellipses and rings: each component scaled to percent x
// component / 100 (truncated), added when positive and subtracted when negative.
inline SAddSubBytes AdditiveBytes(int32_t r, int32_t g, int32_t b, int32_t percent) {
  const int64_t p = percent;
  return MakeAddSubBytes(p * r / 100, p * g / 100, p * b / 100);
}

}  // namespace tsumugi
