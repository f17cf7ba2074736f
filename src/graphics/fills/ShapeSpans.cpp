#include "graphics/fills/ShapeSpans.h"

#include <algorithm>
#include <cmath>

namespace tsumugi {

namespace {

void WriteRow(uint8_t* table, int32_t y, const SRowSpans& row) {
  std::memcpy(table + static_cast<size_t>(y) * kSpanRecordSize, &row, sizeof row);
}

void ClearRows(uint8_t* table) {
  for (int32_t y = 0; y < ScreenPixels.height; ++y) WriteRow(table, y, SRowSpans{0, 0, 0, 0});
}

// Half the width of the ellipse's row y (rounded as the rows are drawn).
int64_t HalfWidth(int64_t y, int32_t cy, int32_t rx, int32_t ry) {
  const double t = static_cast<double>(y - cy) / static_cast<double>(ry);
  return static_cast<int64_t>(std::sqrt(std::max(0.0, 1.0 - t * t)) * rx + 0.5);
}

// The screen rows of the ellipse, empty when it misses the screen.
SSpanRows EllipseRows(int32_t cy, int32_t ry) {
  SSpanRows rows;
  const int64_t first = std::max<int64_t>(int64_t{cy} - ry, 0);
  const int64_t last = std::min<int64_t>(int64_t{cy} + ry, int64_t{ScreenPixels.height} - 1);
  if (first <= last) {
    rows.first = static_cast<int32_t>(first);
    rows.last = static_cast<int32_t>(last);
  }
  return rows;
}

// One span of pixels [from, to] of a row, kept when it holds any.
void PutSpan(int64_t from, int64_t to, int32_t* count, int32_t* x) {
  if (to - from + 1 <= 0) return;
  *count = static_cast<int32_t>(to - from + 1);
  *x = static_cast<int32_t>(from);
}

bool ScreenUsable(const uint8_t* table) {
  return table && ScreenPixels.pixels && ScreenPixels.width > 0 && ScreenPixels.height > 0;
}

}  // namespace

SSpanRows BuildEllipseSpans(uint8_t* table, int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
  if (!ScreenUsable(table) || rx < 1 || ry < 1) return {};
  ClearRows(table);
  const SSpanRows rows = EllipseRows(cy, ry);
  for (int32_t y = rows.first; y <= rows.last; ++y) {
    const int64_t half = HalfWidth(y, cy, rx, ry);
    SRowSpans row{0, 0, 0, 0};
    PutSpan(std::max<int64_t>(cx - half, 0), std::min<int64_t>(cx + half, ScreenPixels.width - 1), &row.count0,
            &row.x0);
    WriteRow(table, y, row);
  }
  return rows;
}

SSpanRows BuildRingSpans(uint8_t* table, int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t icx, int32_t icy,
                         int32_t irx, int32_t iry) {
  if (!ScreenUsable(table) || rx < 1 || ry < 1 || irx < 1 || iry < 1) return {};
  ClearRows(table);
  const SSpanRows rows = EllipseRows(cy, ry);
  const int64_t innerFirst = std::max<int64_t>(int64_t{icy} - iry, 0);
  const int64_t innerLast = int64_t{icy} + iry;
  for (int32_t y = rows.first; y <= rows.last; ++y) {
    const int64_t half = HalfWidth(y, cy, rx, ry);
    const int64_t left = std::max<int64_t>(cx - half, 0);
    const int64_t right = std::min<int64_t>(cx + half, ScreenPixels.width - 1);
    SRowSpans row{0, 0, 0, 0};
    if (right < left) {
      // The outer ellipse misses the screen on this row: no part at all.
    } else if (y < innerFirst || y > innerLast) {
      PutSpan(left, right, &row.count0, &row.x0);
    } else {
      // Both parts stay inside the outer span, so a hole reaching past the
      // outer ellipse never draws outside it, nor any pixel twice.
      const int64_t ih = HalfWidth(y, icy, irx, iry);
      int32_t* count = &row.count0;
      int32_t* x = &row.x0;
      PutSpan(left, std::min<int64_t>(icx - ih - 1, right), count, x);
      if (*count > 0) {
        count = &row.count1;
        x = &row.x1;
      }
      PutSpan(std::max<int64_t>(icx + ih + 1, left), right, count, x);
    }
    WriteRow(table, y, row);
  }
  return rows;
}

}  // namespace tsumugi
