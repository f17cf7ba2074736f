/*
 * Copies a band of screen rows together with the dirty list and clip window, and later writes all
 * three back, with saved_ telling whether a copy is held.
 */
#include "graphics/CFrameOverlaySave.h"

#include <algorithm>

namespace tsumugi {

bool CFrameOverlaySave::Save(int32_t* top, int32_t* bottom) {
  // Without this, a second Save would record rows that already carry the overlay.
  Restore();
  const int32_t width = ScreenPixels.width;
  const int32_t t = std::max(*top, 0);
  const int32_t b = std::min(*bottom, ScreenPixels.height);
  if (!ScreenPixels.pixels || width <= 0 || b <= t) return false;
  const uint32_t* first = ScreenPixels.pixels + static_cast<size_t>(t) * width;
  rows_.assign(first, first + static_cast<size_t>(b - t) * width);
  top_ = t;
  dirty_ = DirtyRectList;
  clip_ = ClipWindow;
  saved_ = true;
  ClipWindow = SClipWindow{0, 0, width, ScreenPixels.height};
  *top = t;
  *bottom = b;
  return true;
}

void CFrameOverlaySave::Restore() {
  if (!saved_) return;
  saved_ = false;
  const size_t offset = static_cast<size_t>(top_) * ScreenPixels.width;
  const size_t total = static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height;
  // The screen may have changed size since Save; rows that no longer fit are dropped, but the list
  // and clip still return.
  if (ScreenPixels.pixels && offset + rows_.size() <= total) {
    std::copy(rows_.begin(), rows_.end(), ScreenPixels.pixels + offset);
  }
  DirtyRectList = dirty_;
  ClipWindow = clip_;
}

}  // namespace tsumugi
