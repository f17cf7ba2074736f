// Row spans of the span-based shape fills. The span table holds one 32-byte
// record per screen row: int32 count and int32 first x of the row's first
// part, then the same for its second part (used by rings: the part right of
// the hole). The builders rewrite every record and clip every span to the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

inline constexpr size_t kSpanRecordSize = 32;

struct SRowSpans {
  int32_t count0, x0, count1, x1;
};

inline SRowSpans ReadRowSpans(const uint8_t* table, int32_t y) {
  SRowSpans row;
  std::memcpy(&row, table + static_cast<size_t>(y) * kSpanRecordSize, sizeof row);
  return row;
}

struct SSpanRows {
  int32_t first = 0;  // rows first..last carry spans; empty when first > last
  int32_t last = -1;
};

// The ellipse with centre (cx, cy) and radii (rx, ry); no rows when a radius is below 1.
SSpanRows BuildEllipseSpans(uint8_t* table, int32_t cx, int32_t cy, int32_t rx, int32_t ry);

// The outer ellipse less the inner one; no rows when any radius is below 1.
SSpanRows BuildRingSpans(uint8_t* table, int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t icx, int32_t icy,
                         int32_t irx, int32_t iry);

// Calls run(pixels, count) for every span of the rows a builder returned.
template <class Run>
void ForEachSpan(const uint8_t* table, SSpanRows rows, Run run) {
  const size_t pitch = static_cast<size_t>(ScreenPixels.width);
  for (int32_t y = rows.first; y <= rows.last; ++y) {
    const SRowSpans row = ReadRowSpans(table, y);
    uint32_t* line = ScreenPixels.pixels + static_cast<size_t>(y) * pitch;
    if (row.count0 > 0) run(line + row.x0, static_cast<size_t>(row.count0));
    if (row.count1 > 0) run(line + row.x1, static_cast<size_t>(row.count1));
  }
}

}  // namespace tsumugi
