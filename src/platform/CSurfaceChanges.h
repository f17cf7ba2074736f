// The parts of the display's back surface written with something new since the
// window was last given it: for every surface row the span of columns that
// changed, or the whole surface. A presentation hands the changed area to the
// window as a few rectangles and starts the record afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "host/Window.h"

namespace tsumugi {

class CSurfaceChanges {
 public:
  // The most rectangles a presentation hands over; more are joined into one.
  static constexpr int32_t kMaxRects = 32;
  // Changed rows closer than this are given as one rectangle.
  static constexpr int32_t kJoinGap = 8;

  // A surface of the given size, changed everywhere.
  void Reset(int32_t width, int32_t height);
  void MarkWhole() { whole_ = true; }
  // Columns left .. right - 1 of row y changed; cut to the surface.
  void AddRowSpan(int32_t y, int32_t left, int32_t right);
  void AddRect(int32_t x, int32_t y, int32_t w, int32_t h);
  bool Whole() const { return whole_; }
  bool Empty() const { return !whole_ && firstRow_ > lastRow_; }
  // The changes inside the surface rectangle (x, y, w, h), as rectangles of
  // that rectangle's own coordinates (its top-left corner at 0, 0). Gives false
  // (and no rectangles) when everything in it may have changed.
  bool Collect(int32_t x, int32_t y, int32_t w, int32_t h, std::vector<SRect>* out) const;
  // Nothing changed.
  void Clear();

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool whole_ = true;
  // Per row the changed columns [left, right); left >= right where none.
  std::vector<int32_t> left_;
  std::vector<int32_t> right_;
  int32_t firstRow_ = 0;  // rows that may hold a span; none while first > last
  int32_t lastRow_ = -1;
};

}  // namespace tsumugi
