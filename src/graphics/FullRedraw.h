// The full-redraw state kept beside the screen's dirty list: a request for the
// next frame, a count of further frames to draw whole, and the always-full
// switch. This frame's own flag is the dirty list's fullRedraw.
#pragma once

#include <cstdint>

namespace tsumugi {

struct SFullRedrawState {
  int32_t request = 0;       // the next frame is drawn whole
  int32_t pendingCount = 0;  // frames still to be drawn whole
  int32_t alwaysFull = 0;    // every frame is drawn whole
  // Frames composed whole so far (read by the tests and the benchmark to tell
  // the frames drawn whole from those drawn by their changes).
  uint32_t wholeFrames = 0;
};

extern SFullRedrawState FullRedraw;

// Requests a full redraw: the frame in progress and the next one are drawn
// and presented whole. Every part that changes the whole screen calls it.
void SetAllPrintFlag();

// The frame's decision (at its start, after the dirty list is emptied): this
// frame is drawn whole when a request was made (it is then used up), when a
// pending count is counted down, or when the always-full switch is on.
void DecideFullRedraw();

}  // namespace tsumugi
