/*
 * Remembers for each row one column span covering what was written, and turns the spans into a
 * short list of rectangles. Reset sizes the rows and marks the whole surface as changed, so
 * Collect returns false until Clear is called; from then on the Add methods widen spans, Collect
 * reads them without altering them, and Clear empties them for the next round.
 */
#include "platform/CSurfaceChanges.h"

#include <algorithm>
#include <climits>

namespace tsumugi {

void CSurfaceChanges::Reset(int32_t width, int32_t height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // An empty row has left above right, so the first min and max take over the new span as it is.
  left_.assign(size_t(height_), INT32_MAX);
  right_.assign(size_t(height_), INT32_MIN);
  firstRow_ = 0;
  lastRow_ = -1;
  whole_ = true;
}

void CSurfaceChanges::AddRowSpan(int32_t y, int32_t left, int32_t right) {
  if (y < 0 || y >= height_) return;
  left = std::max(left, 0);
  right = std::min(right, width_);
  if (left >= right) return;
  // One span per row: columns 10-20 and 50-60 merge into 10-60, including the unchanged gap.
  left_[size_t(y)] = std::min(left_[size_t(y)], left);
  right_[size_t(y)] = std::max(right_[size_t(y)], right);
  if (firstRow_ > lastRow_) {
    firstRow_ = lastRow_ = y;
  } else {
    firstRow_ = std::min(firstRow_, y);
    lastRow_ = std::max(lastRow_, y);
  }
}

void CSurfaceChanges::AddRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return;
  const int64_t right = int64_t{x} + w;
  const int32_t r = static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX));
  // Rows are cut to the surface before the loop, so a huge height costs no extra passes.
  const int32_t top = std::max(y, 0);
  const int32_t bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{y} + h, height_));
  for (int32_t row = top; row < bottom; ++row) AddRowSpan(row, x, r);
}

bool CSurfaceChanges::Collect(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<SRect>* out) const {
  out->clear();
  if (whole_) return false;
  const int64_t areaRight = int64_t{x} + std::max(w, 0);
  const int32_t top = std::max({y, firstRow_, 0});
  const int32_t bottom = static_cast<int32_t>(std::min<int64_t>({int64_t{y} + std::max(h, 0), lastRow_ + 1LL, height_}));
  // Bands of changed rows; rows close together share one.
  SRect band{};
  bool open = false;
  int32_t lastChanged = 0;
  for (int32_t row = top; row < bottom; ++row) {
    const int32_t left = static_cast<int32_t>(std::max<int64_t>(left_[size_t(row)], x));
    const int32_t right = static_cast<int32_t>(std::min<int64_t>(right_[size_t(row)], areaRight));
    if (left >= right) continue;
    if (open && row - lastChanged <= kJoinGap) {
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
      band.bottom = row + 1;
    } else {
      if (open) out->push_back(band);
      band = SRect{left, row, right, row + 1};
      open = true;
    }
    lastChanged = row;
  }
  if (open) out->push_back(band);
  // Too many bands collapse into the one rectangle that encloses them all.
  if (static_cast<int32_t>(out->size()) > kMaxRects) {
    SRect all = out->front();
    for (const SRect& r : *out) {
      all.left = std::min(all.left, r.left);
      all.right = std::max(all.right, r.right);
      all.top = std::min(all.top, r.top);
      all.bottom = std::max(all.bottom, r.bottom);
    }
    out->assign(1, all);
  }
  // Results are relative to the area's corner: row 120 in an area starting at y 100 becomes 20.
  for (SRect& r : *out) {
    r.left -= x;
    r.right -= x;
    r.top -= y;
    r.bottom -= y;
  }
  return true;
}

void CSurfaceChanges::Clear() {
  // Rows outside firstRow_..lastRow_ are still empty and need no reset.
  for (int32_t row = std::max(firstRow_, 0); row <= lastRow_ && row < height_; ++row) {
    left_[size_t(row)] = INT32_MAX;
    right_[size_t(row)] = INT32_MIN;
  }
  firstRow_ = 0;
  lastRow_ = -1;
  whole_ = false;
}

}  // namespace tsumugi
