// Rectangles of the screen kept as they stand and put back later: a screen
// drawn by its changes keeps what lies under its controls once its picture is
// drawn over a whole frame, and on the frames between puts all of it back
// before the controls draw again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tsumugi {

class CSavedScreenRects {
 public:
  // Nothing kept.
  void Clear();
  // Keeps the screen's pixels in the rectangle (the part on the screen).
  void Save(int32_t x, int32_t y, int32_t w, int32_t h);
  // Puts every kept rectangle back where it was taken, the last kept first,
  // and lists it as dirty. So a print that keeps each rectangle just before it
  // draws into it, over what it drew before, gets back what lay under it all.
  void PutBack() const;
  bool Empty() const { return rects_.empty(); }

 private:
  struct SRect {
    int32_t x, y, w, h;
    size_t at;  // where its pixels start in pixels_
  };
  std::vector<SRect> rects_;
  std::vector<uint32_t> pixels_;
};

}  // namespace tsumugi
