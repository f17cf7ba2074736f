// What the screen buffer must get back after texts were drawn over a finished
// frame for the window alone (the debug variable view, the trace lines): the
// rows they cover, the frame's changed rectangles and the clip window. The
// next frame then starts from the game's own picture, and the dirty-rectangle
// bookkeeping never sees the texts.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

class CFrameOverlaySave {
 public:
  // Keeps screen rows top .. bottom - 1 (held to the screen), the dirty list
  // and the clip, and opens the clip to the whole screen. A save still held is
  // put back first. Gives the rows kept through top and bottom; false when
  // there is nothing to keep (no screen, or no row of it).
  bool Save(int32_t* top, int32_t* bottom);
  // Puts back what Save kept; nothing when nothing is kept.
  void Restore();
  bool Saved() const { return saved_; }

 private:
  std::vector<uint32_t> rows_;
  int32_t top_ = 0;
  SDirtyRectList dirty_;
  SClipWindow clip_;
  bool saved_ = false;
};

}  // namespace tsumugi
