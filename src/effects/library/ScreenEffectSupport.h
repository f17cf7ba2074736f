// What the zoom, clip, blur, scroll and distortion effects share: the screen
// size, solid row fills, the zoomed source window of the background zooms, the
// per-row spans of a moving cut with its glowing edge, and a clamp of curve
// results.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "effects/CLayerRecord.h"
#include "effects/library/CLayerDrawMemo.h"

namespace tsumugi {

class CPicture;

namespace screenfx {

int32_t ScreenW();
int32_t ScreenH();
// Row y of the screen buffer, or null when y is outside the screen or there is no buffer.
uint32_t* ScreenRow(int64_t y);
// Fills columns [x0, x1) of row y with colour, clipped to the screen.
void FillRow(int64_t y, int64_t x0, int64_t x1, uint32_t colour);
// 0x00RRGGBB from three values clamped to 0..255.
uint32_t PackColour(int64_t r, int64_t g, int64_t b);
inline int32_t Clamp32(int64_t v, int64_t lo, int64_t hi) { return static_cast<int32_t>(std::clamp(v, lo, hi)); }
// x * 100, held within int32 (the percent curves that run on percent x 100).
inline int32_t Times100(int32_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} * 100, INT32_MIN, INT32_MAX));
}
// Parameter k of a script call, or def when the call passed no more than k.
inline int32_t ParamAt(int32_t count, const int32_t* params, int32_t k, int32_t def) {
  return (params != nullptr && k < count) ? params[k] : def;
}
// A parameter's default: a value, or (ref >= 0) the final value of an earlier word.
struct SDefault {
  int32_t value;
  int32_t ref = -1;
};
inline SDefault Same(int32_t k) { return {0, k}; }
// Words 0..n-1 from the call, each absent one from its default, in order.
inline void ApplyDefaults(int32_t* words, int32_t count, const int32_t* params, const SDefault* defaults, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    const int32_t def = defaults[k].ref >= 0 ? words[defaults[k].ref] : defaults[k].value;
    words[k] = ParamAt(count, params, k, def);
  }
}

// Words 1-4 of the zooms and the target: a rectangle (a quarter of the screen
// in from each side by default) with x and y kept on the screen and w and h
// cut to it.
void StartZoomRectangle(int32_t* words, int32_t count, const int32_t* params);

// a + (b - a) * num / den, truncating, held within int32 (den > 0).
int32_t Lerp(int64_t a, int64_t b, int64_t num, int64_t den);

// The zoom window of the background zooms: progress g (0..10000) from the
// whole screen to the rectangle (x, y, w, h). False when nothing is left.
struct SZoomWindow {
  int32_t left, right, top, bottom;
  uint32_t stepX, stepY;  // 16.16 source steps per screen column / row
};
bool ZoomWindow(int32_t g, int32_t x, int32_t y, int32_t w, int32_t h, SZoomWindow* out);
// The key of the zoomed drawing of the picture through the window (the
// picture, the window and the screen size; {0} for no picture: nothing drawn)
// and the part of the picture it reads, for a CLayerDrawMemo.
std::vector<int64_t> ZoomKey(const CPicture* p, const SZoomWindow& z);
CLayerDrawMemo::SRead ZoomRead(const CPicture* p, const SZoomWindow& z);
// Copies the zoomed picture (screen-sized or larger, 32-bit) into row y, columns [x0, x1).
void DrawZoomedRow(const CPicture& p, const SZoomWindow& z, int32_t y, int32_t x0, int32_t x1);

// The picture put opaque four times, screen-sized from (0, 0), so that it
// covers the screen shifted by (ox, oy) with wrap-around (0 <= ox < W, 0 <= oy < H).
void PutTiled(CPicture& p, int32_t ox, int32_t oy);

// The spans a cut shows, one (start column, width) pair per screen row in
// spans[2 y], spans[2 y + 1]. band 0: the side of the line through (bx, by)
// with direction (dx, dy); else the band rectangle from (bx, by) spanning
// (dx, dy). A direction of (0, 0) is taken as (1, 0).
void CutSpans(int32_t* spans, int32_t bx, int32_t by, int32_t dx, int32_t dy, int band);
// The cut's glowing edge of width e in colour (r, g, b) at percent opacity.
void CutEdge(int32_t bx, int32_t by, int32_t dx, int32_t dy, int band, int32_t e, int32_t r, int32_t g, int32_t b,
             int32_t percent);

}  // namespace screenfx
}  // namespace tsumugi
