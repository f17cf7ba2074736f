/*
 * Holds the shared frame state and records screen changes: AddDirtyRect clips through
 * ClipRectToScreen before listing, and sets fullRedraw, which nothing here resets.
 */
#include "graphics/ScreenPixels.h"

namespace tsumugi {

SScreenPixels ScreenPixels;
SClipWindow ClipWindow;
SDirtyRectList DirtyRectList;

void AddDirtyRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  SDirtyRectList& list = DirtyRectList;
  if (list.count >= SDirtyRectList::kCapacity) {
    list.fullRedraw = 1;
    return;
  }
  // Clipped to the screen; a rectangle with nothing on screen is not listed.
  if (!ClipRectToScreen(&x, &y, &w, &h)) return;

  // Only containment in a single entry drops it; partly overlapping entries stay, their shared
  // pixels counted twice in the area.
  for (int32_t i = 0; i < list.count; ++i) {
    const SDirtyRect& r = list.rects[i];
    if (x >= r.x && y >= r.y && x + w <= r.x + r.w && y + h <= r.y + r.h) return;
  }
  list.rects[list.count++] = {x, y, w, h};
  // Summed in 64 bits and capped so it cannot wrap; at 800 x 600, two 400 x 600 halves reach
  // 480000 and set fullRedraw.
  int64_t area = int64_t{list.area} + int64_t{w} * h;
  list.area = area > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(area);
  if (area >= int64_t{ScreenPixels.width} * ScreenPixels.height) list.fullRedraw = 1;
}

int ClipRectToScreen(int32_t* px, int32_t* py, int32_t* pw, int32_t* ph) {
  int32_t x = *px, y = *py, w = *pw, h = *ph;
  const int32_t sw = ScreenPixels.width;
  const int32_t sh = ScreenPixels.height;
  // A rectangle ending exactly at 0 passes here and is dropped after the trim.
  if (w <= 0 || h <= 0 || x >= sw || y >= sh || int64_t{x} + w < 0 || int64_t{y} + h < 0) return 0;
  // x -10, w 50 becomes x 0, w 40.
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (w <= 0 || h <= 0) return 0;
  if (int64_t{x} + w > sw) w = sw - x;
  if (int64_t{y} + h > sh) h = sh - y;
  *px = x;
  *py = y;
  *pw = w;
  *ph = h;
  return 1;
}

}  // namespace tsumugi
