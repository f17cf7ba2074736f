/*
 * Packs clipped screen rectangles end to end into one pixel array and writes them back in reverse
 * order, so where saves overlap, the oldest pixels win.
 */
#include "graphics/CSavedScreenRects.h"

#include <algorithm>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

void CSavedScreenRects::Clear() {
  rects_.clear();
  pixels_.clear();
}

void CSavedScreenRects::Save(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!ScreenPixels.pixels || !ClipRectToScreen(&x, &y, &w, &h)) return;
  // The offset is read before the rows are appended: after a first save of 10 x 4, the next
  // rectangle starts at 40.
  rects_.push_back(SRect{x, y, w, h, pixels_.size()});
  for (int32_t j = 0; j < h; ++j) {
    const uint32_t* row = ScreenPixels.pixels + static_cast<size_t>(y + j) * ScreenPixels.width + x;
    pixels_.insert(pixels_.end(), row, row + w);
  }
}

void CSavedScreenRects::PutBack() const {
  if (!ScreenPixels.pixels) return;
  for (auto it = rects_.rbegin(); it != rects_.rend(); ++it) {
    const SRect& r = *it;
    // The screen may have changed size since: only what still fits goes back.
    if (r.x + r.w > ScreenPixels.width || r.y + r.h > ScreenPixels.height) continue;
    // Saved rows lie r.w apart but screen rows by the present width.
    for (int32_t j = 0; j < r.h; ++j) {
      const uint32_t* saved = pixels_.data() + r.at + static_cast<size_t>(j) * r.w;
      std::copy(saved, saved + r.w, ScreenPixels.pixels + static_cast<size_t>(r.y + j) * ScreenPixels.width + r.x);
    }
    AddDirtyRect(r.x, r.y, r.w, r.h);
  }
}

}  // namespace tsumugi
