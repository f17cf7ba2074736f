/*
 * Holds a copy of the whole screen, stamped with a frame number, and copies it back in part or
 * whole while the screen's size is unchanged. Between Open and Close, ScreenPixels.pixels points
 * at the copy, so drawing lands there; Keep and both PutBack methods refuse to run meanwhile.
 */
#include "graphics/CUnderTopFrame.h"

#include <algorithm>

namespace tsumugi {

namespace {

// The screen's pixels with the two spare rows below it.
size_t ScreenCount() {
  return static_cast<size_t>(ScreenPixels.width) * (static_cast<size_t>(ScreenPixels.height) + 2);
}

}  // namespace

bool CUnderTopFrame::Keep(uint32_t frame) {
  // Dropped first, so a Keep that returns false leaves no older copy in use.
  kept_ = false;
  if (open_ || !ScreenPixels.pixels || ScreenPixels.width <= 0 || ScreenPixels.height <= 0) return false;
  const size_t count = ScreenCount();
  // The buffer is replaced only when too small; a smaller screen reuses it.
  if (capacity_ < count) {
    pixels_.reset(new (std::align_val_t{64}, std::nothrow) uint32_t[count]);
    capacity_ = pixels_ ? count : 0;
    if (!pixels_) return false;
  }
  std::copy(ScreenPixels.pixels, ScreenPixels.pixels + count, pixels_.get());
  width_ = ScreenPixels.width;
  height_ = ScreenPixels.height;
  frame_ = frame;
  kept_ = true;
  return true;
}

bool CUnderTopFrame::Fits() const {
  return kept_ && ScreenPixels.pixels && width_ == ScreenPixels.width && height_ == ScreenPixels.height;
}

// A copy stamped 7 serves frames 7 and 8 but not 9, unless Carry(8) restamped it.
bool CUnderTopFrame::KeptFor(uint32_t frame) const { return Fits() && (frame_ == frame || frame_ + 1 == frame); }

void CUnderTopFrame::Carry(uint32_t frame) {
  if (KeptFor(frame)) frame_ = frame;
}

bool CUnderTopFrame::Open() {
  if (open_ || !Fits()) return false;
  screen_ = ScreenPixels.pixels;
  ScreenPixels.pixels = pixels_.get();
  open_ = true;
  return true;
}

void CUnderTopFrame::Close() {
  if (!open_) return;
  ScreenPixels.pixels = screen_;
  screen_ = nullptr;
  open_ = false;
}

void CUnderTopFrame::PutBack(const SDirtyRect& r) const {
  int32_t x = r.x, y = r.y, w = r.w, h = r.h;
  // While open, source and target would be the same memory.
  if (open_ || !Fits() || !ClipRectToScreen(&x, &y, &w, &h)) return;
  const size_t pitch = static_cast<size_t>(ScreenPixels.width);
  for (int32_t j = 0; j < h; ++j) {
    const size_t at = static_cast<size_t>(y + j) * pitch + static_cast<size_t>(x);
    std::copy(pixels_.get() + at, pixels_.get() + at + static_cast<size_t>(w), ScreenPixels.pixels + at);
  }
}

void CUnderTopFrame::PutBackWhole() const {
  if (open_ || !Fits()) return;
  std::copy(pixels_.get(), pixels_.get() + ScreenCount(), ScreenPixels.pixels);
}

}  // namespace tsumugi
