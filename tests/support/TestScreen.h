// A small screen for one test: while it lives, ScreenPixels and ClipWindow
// point at its own buffer (the clip window covering it); the earlier screen and
// clip window come back when it goes. The two spare rows below the visible
// rows hold kSpare, so a test can see that nothing was drawn past the screen.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/ScreenPixels.h"

namespace tsumugi::testing {

class CTestScreen {
 public:
  static constexpr uint32_t kSpare = 0xA5A5A5A5u;

  CTestScreen(int32_t width, int32_t height, uint32_t fill = 0)
      : savedScreen_(ScreenPixels),
        savedClip_(ClipWindow),
        width_(width),
        height_(height),
        pixels_(static_cast<size_t>(width) * (height + 2), kSpare) {
    Fill(fill);
    ScreenPixels.width = width;
    ScreenPixels.height = height;
    ScreenPixels.pixels = pixels_.data();
    ClipWindow = {0, 0, width, height};
  }
  ~CTestScreen() {
    ScreenPixels = savedScreen_;
    ClipWindow = savedClip_;
  }
  CTestScreen(const CTestScreen&) = delete;
  CTestScreen& operator=(const CTestScreen&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  uint32_t& At(int32_t x, int32_t y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  uint32_t At(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Fills the visible rows.
  void Fill(uint32_t value) { std::fill(pixels_.begin(), pixels_.begin() + VisibleCount(), value); }
  // The visible rows, top row first.
  std::vector<uint32_t> Visible() const { return {pixels_.begin(), pixels_.begin() + VisibleCount()}; }
  bool SpareRowsUntouched() const {
    for (size_t i = VisibleCount(); i < pixels_.size(); ++i)
      if (pixels_[i] != kSpare) return false;
    return true;
  }

 private:
  std::ptrdiff_t VisibleCount() const { return static_cast<std::ptrdiff_t>(width_) * height_; }

  SScreenPixels savedScreen_;
  SClipWindow savedClip_;
  int32_t width_;
  int32_t height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace tsumugi::testing
