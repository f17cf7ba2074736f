// Row helpers shared by the wipe kinds that write the screen buffer directly.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "effects/wipes/WipeKinds.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi::wiperows {

inline uint32_t* ScreenRow(int32_t y) { return ScreenPixels.pixels + static_cast<int64_t>(y) * ScreenPixels.width; }

inline void Copy(uint32_t* d, const uint32_t* s, int64_t n) {
  if (n > 0) std::memcpy(d, s, static_cast<size_t>(n) * 4);
}

inline void Fill(uint32_t* d, uint32_t v, int64_t n) {
  if (n > 0) std::fill(d, d + n, v);
}

// Runs FROM, TO, FROM, TO, ... of a row with the given counts, each run from
// the same columns of its side; the row stops at w columns, and columns past
// the sum of the counts are left as they are.
inline void ComposeRuns(uint32_t* out, const uint32_t* from, const uint32_t* to, const int32_t* counts, int32_t n,
                        int32_t w) {
  int64_t x = 0;
  for (int32_t i = 0; i < n && x < w; ++i) {
    const int64_t len = std::min<int64_t>(std::max(counts[i], 0), w - x);
    Copy(out + x, ((i & 1) ? to : from) + x, len);
    x += len;
  }
}

// "rounded": plus 0.5, then truncated toward zero, held to a range that int32
// arithmetic on screen coordinates can take.
inline int32_t Rounded(double v) {
  const double r = std::trunc(v + 0.5);
  if (!(r > -1e9)) return -1000000000;
  if (r > 1e9) return 1000000000;
  return static_cast<int32_t>(r);
}

// Degrees to radians with the factor the wipes use.
inline double Radians(double degrees) { return degrees * (3.14159 / 180.0); }

// The span buffer of the kind set when it holds at least `needed` ints.
inline int32_t* SpanBuffer(const CWipeKindSet* set, int64_t needed) {
  if (!set || !set->SpanBuffer() || set->SpanSize() < needed) return nullptr;
  return set->SpanBuffer();
}

}  // namespace tsumugi::wiperows
