// The rectangle forms of the whole-screen filters share one shape: clip the
// rectangle to the screen, hand a rectangle of the whole screen to the
// whole-screen form, else filter its rows.
#pragma once

#include <cstdint>

#include "graphics/PixelRuns.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

// Clips a filter rectangle to the screen in place; 0 when nothing is left.
inline int ClipFilterRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) { return ClipRectToScreen(x, y, w, h); }

template <class Whole, class Run>
void ApplyFilterRect(int32_t x, int32_t y, int32_t w, int32_t h, Whole whole, Run run) {
  if (!ClipFilterRect(&x, &y, &w, &h)) return;
  if (x == 0 && y == 0 && w == ScreenPixels.width && h == ScreenPixels.height) {
    whole();
    return;
  }
  ForEachScreenRow(x, y, w, h, run);
}

// The clip window held to the screen, as a filter rectangle (empty when
// nothing of it is on the screen): the part a layer's filter draws.
inline SDirtyRect ClipWindowRect() {
  SDirtyRect r{ClipWindow.left, ClipWindow.top, ClipWindow.right - ClipWindow.left, ClipWindow.bottom - ClipWindow.top};
  if (!ClipRectToScreen(&r.x, &r.y, &r.w, &r.h)) r = {0, 0, 0, 0};
  return r;
}

// A colour component given as `repeat` takes the previous component's value.
inline void RepeatComponents(int32_t r, int32_t* g, int32_t* b, int32_t repeat) {
  if (*g == repeat) *g = r;
  if (*b == repeat) *b = *g;
}

}  // namespace tsumugi
