/*
 * A redraw request sets the current frame's flag at once and stays stored for the next decision.
 */
#include "graphics/FullRedraw.h"

#include "graphics/ScreenPixels.h"

namespace tsumugi {

SFullRedrawState FullRedraw;

void SetAllPrintFlag() {
  FullRedraw.request = 1;
  FullRedraw.pendingCount = 0;
  DirtyRectList.fullRedraw = 1;
}

void DecideFullRedraw() {
  int32_t whole = 0;
  if (FullRedraw.request) {
    FullRedraw.request = 0;
    whole = 1;
  }
  // Not an else: request 1 with count 2 leaves 0 and 1.
  if (FullRedraw.pendingCount > 0) {
    --FullRedraw.pendingCount;
    whole = 1;
  }
  if (FullRedraw.alwaysFull) whole = 1;
  DirtyRectList.fullRedraw = whole;
}

}  // namespace tsumugi
