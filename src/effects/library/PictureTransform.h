// What the picture transforms share: the curved per-channel colour shift, the
// Bezier path points and the rotated, zoomed draw of a whole picture.
#pragma once

#include <cstdint>
#include <vector>

namespace tsumugi {

class CPicture;

namespace layerfx {

// Per-channel values: a positive value is added (saturating at 255), the
// magnitude of a negative one subtracted (saturating at 0).
struct SColourShift {
  bool on = false;
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
};
// The three values, each from from[i] to to[i] along one curve.
SColourShift CurveColourShift(int32_t frame, int32_t total, const int32_t* from, const int32_t* to, int32_t period,
                              int32_t type);
uint32_t ApplyShift(uint32_t pixel, const SColourShift& shift);
// Appends what of the shift reaches a pixel to a drawing key.
void AppendShift(std::vector<int64_t>& key, const SColourShift& shift);

// The way a picture's pixels are drawn for a draw mode word: 0 written, 1
// skipped where equal to the picture's first pixel, 2 (any other word) blended
// through the mask, as 1 when the picture has no mask.
int32_t DrawMode(int32_t mode, bool hasMask);

struct SPathPoint {
  double x;
  double y;
};
// Points given as x, y pairs; each coordinate of the result rounded (+ 0.5, toward zero).
SPathPoint QuadraticPoint(double s, const int32_t* points);
SPathPoint CubicPoint(double s, const int32_t* points);

// The rotated, zoomed draw: screen pixel (x, y) takes the picture pixel at
// origin + x * column + y * row, stepped in 16.16 fixed point; pixels whose
// source is outside the picture stay. mode 0 writes, 1 skips pixels equal to
// the picture's first pixel, any other blends through the mask scaled by
// alphaScale / 256 (as mode 1 without a mask).
struct STurnDraw {
  const CPicture* picture = nullptr;
  double originX = 0, originY = 0;
  double columnX = 0, columnY = 0;
  double rowX = 0, rowY = 0;
  int32_t mode = 0;
  int32_t alphaScale = 256;
  SColourShift shift;
};
void DrawAffine(const STurnDraw& draw);
// Every value of the draw that reaches a pixel (the picture's pixels aside),
// for a CLayerDrawMemo; a draw without a picture draws nothing.
std::vector<int64_t> AffineKey(const STurnDraw& draw);

// A double as 16.16 fixed point, truncated toward zero and held to +-2^46.
int64_t ToFixed(double v);

}  // namespace layerfx
}  // namespace tsumugi
