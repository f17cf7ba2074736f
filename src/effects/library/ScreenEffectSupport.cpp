/*
 * Works out which picture or screen pixels a zoom, a tiling or a cut touches, and writes some of
 * them. For a zoom, ZoomWindow turns progress into a source window with steps, DrawZoomedRow
 * copies rows through it, and ZoomKey and ZoomRead describe that drawing for a memo. For a cut,
 * CutSpans gives the shown columns of each row and CutEdge paints along the same border, so their
 * geometry has to stay in step. The size comes from the global ScreenPixels at each call.
 */
#include "effects/library/ScreenEffectSupport.h"

#include <cmath>

#include "effects/CCommonEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi::screenfx {

int32_t ScreenW() { return ScreenPixels.width; }
int32_t ScreenH() { return ScreenPixels.height; }

uint32_t* ScreenRow(int64_t y) {
  if (!ScreenPixels.pixels || y < 0 || y >= ScreenPixels.height) return nullptr;
  return ScreenPixels.pixels + y * ScreenPixels.width;
}

void FillRow(int64_t y, int64_t x0, int64_t x1, uint32_t colour) {
  uint32_t* row = ScreenRow(y);
  if (!row) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, ScreenPixels.width);
  // An empty or reversed range is skipped, since std::fill needs its ends in order. Columns -5 to
  // 10 fill 0..9.
  if (x0 < x1) std::fill(row + x0, row + x1, colour);
}

uint32_t PackColour(int64_t r, int64_t g, int64_t b) {
  return static_cast<uint32_t>(Clamp32(r, 0, 255)) << 16 | static_cast<uint32_t>(Clamp32(g, 0, 255)) << 8 |
         static_cast<uint32_t>(Clamp32(b, 0, 255));
}

int32_t Lerp(int64_t a, int64_t b, int64_t num, int64_t den) {
  if (den <= 0) return SaturateInt32(a);
  // (b - a) * num can exceed 64 bits only for values far outside int32; long double keeps the sign.
  const long double v = static_cast<long double>(b - a) * static_cast<long double>(num) / den;
  // The truncation applies to the offset, not to the sum: from 10 to 0 at 1/3 the offset -3.33
  // becomes -3 and the result is 7.
  const long double sum = std::trunc(v) + a;
  if (sum >= 2147483647.0L) return INT32_MAX;
  if (sum <= -2147483648.0L) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

void StartZoomRectangle(int32_t* w, int32_t count, const int32_t* params) {
  const int32_t W = ScreenW(), H = ScreenH();
  w[1] = Clamp32(ParamAt(count, params, 1, W / 4), 0, std::max(W - 1, 0));
  // The width and height are cut against the x and y already settled above, so this order matters.
  // On a 640-wide screen x = 600 leaves at most 40. Only the upper side is limited here, and word
  // 0 is not touched.
  w[2] = Clamp32(ParamAt(count, params, 2, H / 4), 0, std::max(H - 1, 0));
  w[3] = std::min(ParamAt(count, params, 3, W / 2), W - w[1]);
  w[4] = std::min(ParamAt(count, params, 4, H / 2), H - w[2]);
}

bool ZoomWindow(int32_t g, int32_t x, int32_t y, int32_t w, int32_t h, SZoomWindow* out) {
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  if (W <= 0 || H <= 0) return false;
  const int64_t gg = std::clamp<int64_t>(g, 0, 10000);
  int64_t left = (gg * x + 5000) / 10000;
  // The numerator is usually negative and division truncates toward zero, so the extra -1 makes
  // full progress land on x + w. With W = 640, x = 160, w = 320: g = 10000 gives 640 - 160 = 480,
  // g = 5000 gives 640 - 80 = 560, and g = 0 gives 640.
  int64_t right = W + ((int64_t{x} + w - W - 1) * gg + 5000) / 10000;
  int64_t top = (gg * y + 5000) / 10000;
  int64_t bottom = H + ((int64_t{y} + h - H - 1) * gg + 5000) / 10000;
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min(right, W);
  bottom = std::min(bottom, H);
  if (left >= right || top >= bottom) return false;
  out->left = static_cast<int32_t>(left);
  out->right = static_cast<int32_t>(right);
  out->top = static_cast<int32_t>(top);
  out->bottom = static_cast<int32_t>(bottom);
  // Rounding the step down keeps the last column read below right. A window 160..480 on a 640-wide
  // screen steps 32768, half a column, and screen column 639 reads 160 + 319 = 479.
  out->stepX = static_cast<uint32_t>(((right - left) << 16) / W);
  out->stepY = static_cast<uint32_t>(((bottom - top) << 16) / H);
  return true;
}

std::vector<int64_t> ZoomKey(const CPicture* p, const SZoomWindow& z) {
  if (!p) return {0};
  return layerfx::PictureKey(*p, {ScreenPixels.width, ScreenPixels.height, z.left, z.right, z.top, z.bottom, z.stepX,
                                  z.stepY});
}

CLayerDrawMemo::SRead ZoomRead(const CPicture* p, const SZoomWindow& z) {
  // Every source column and row a screen pixel reads lies in [left, right) x [top, bottom).
  return p ? layerfx::ClippedRead(*p, z.left, z.top, z.right, z.bottom) : CLayerDrawMemo::SRead{};
}

void DrawZoomedRow(const CPicture& p, const SZoomWindow& z, int32_t y, int32_t x0, int32_t x1) {
  uint32_t* row = ScreenRow(y);
  if (!row || !p.HasPixels() || p.indexed) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, ScreenPixels.width);
  // Source row: top plus the accumulated row steps; the window lies inside the screen-sized picture.
  const int64_t sy = z.top + ((int64_t{y} * z.stepY) >> 16);
  if (sy < 0 || sy >= p.height) return;
  const uint32_t* src = p.Pixels32() + sy * p.width;
  for (int32_t k = x0; k < x1; ++k) {
    const int64_t sx = z.left + ((int64_t{k} * z.stepX) >> 16);
    // A column outside the picture leaves the screen pixel as it was.
    if (sx >= 0 && sx < p.width) row[k] = src[sx];
  }
}

// The layer picture put opaque four times, screen-sized from (0, 0), so that
// it covers the screen shifted by (ox, oy) with wrap-around (0 <= ox < W, 0 <= oy < H).
void PutTiled(CPicture& p, int32_t ox, int32_t oy) {
  const int32_t W = ScreenW(), H = ScreenH();
  // The four copies meet at column ox and row oy. With W = 640 and ox = 100 the left ones cover
  // -540..99 and the right ones 100..739. With both offsets 0 only the last copy lies on the
  // screen.
  p.Put(ox - W, oy - H, 0, 0, W, H, 0);
  p.Put(ox, oy - H, 0, 0, W, H, 0);
  p.Put(ox - W, oy, 0, 0, W, H, 0);
  p.Put(ox, oy, 0, 0, W, H, 0);
}

namespace {

void SetSpan(int32_t* spans, int64_t y, int64_t x0, int64_t x1) {
  if (y < 0 || y >= ScreenPixels.height) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, ScreenPixels.width);
  spans[2 * y] = static_cast<int32_t>(x0);
  // The width never goes below 0, even when the span lies wholly off one side. Columns -10 to 5
  // are stored as start 0, width 5.
  spans[2 * y + 1] = static_cast<int32_t>(std::max<int64_t>(x1 - x0, 0));
}

// Absolute value as the edge test takes it: -1 stays -1.
int64_t EdgeMagnitude(int64_t v) { return v < -1 ? -v : v; }

}  // namespace

void CutSpans(int32_t* spans, int32_t bx, int32_t by, int32_t dx, int32_t dy, int band) {
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  // The array needs two values per screen row. Clearing them first leaves every row that the
  // branches below skip with an empty span.
  for (int64_t j = 0; j < H; ++j) spans[2 * j] = spans[2 * j + 1] = 0;
  if (band) {
    if (dx == 0 || dy == 0) return;
    int64_t y0 = by, y1 = int64_t{by} + dy;  // rows [y0, y1)
    // Going upward, the row by itself belongs to the band: by = 10 and dy = -3 give rows 8..10.
    if (dy < 0) {
      y0 = int64_t{by} + dy + 1;
      y1 = int64_t{by} + 1;
    }
    const int64_t x0 = std::min<int64_t>(bx, int64_t{bx} + dx), x1 = std::max<int64_t>(bx, int64_t{bx} + dx);
    for (int64_t j = std::max<int64_t>(y0, 0); j < std::min(y1, H); ++j) SetSpan(spans, j, x0, x1);
    return;
  }
  if (dx == 0 && dy == 0) dx = 1;
  // A vertical cut shows column bx in both directions: upward from bx to the right edge, downward
  // from the left edge through bx.
  if (dx == 0) {
    for (int64_t j = 0; j < H; ++j) {
      if (dy < 0) SetSpan(spans, j, bx, W);
      else SetSpan(spans, j, 0, int64_t{bx} + 1);
    }
    return;
  }
  if (dy == 0) {
    // Leftward shows the rows down to and including by, rightward those from by on.
    if (dx < 0) {
      for (int64_t j = 0; j <= std::min<int64_t>(by, H - 1); ++j) SetSpan(spans, j, 0, W);
    } else {
      for (int64_t j = std::max<int64_t>(by, 0); j < H; ++j) SetSpan(spans, j, 0, W);
    }
    return;
  }
  for (int64_t j = 0; j < H; ++j) {
    // c is the line's distance from bx on row j, with a half for rounding and one column less when
    // going down. With bx = 100, by = 50 and row 70, direction (10, 20) gives x = 109 and shows
    // 0..109, while (-10, -20) gives x = 110 and shows from 110 on.
    const double c = static_cast<double>(j - by) * dx / dy + (dy < 0 ? 0.0 : -1.0) + 0.5;
    // The clamp comes before the conversion, because a double beyond the int64 range has no
    // defined integer value.
    const double xd = std::clamp(static_cast<double>(bx) + std::trunc(c), -1.0e12, 1.0e12);
    const int64_t x = static_cast<int64_t>(xd);
    if (dy < 0) {
      if (x < W) SetSpan(spans, j, std::max<int64_t>(x, 0), W);
    } else if (x >= 0) {
      SetSpan(spans, j, 0, std::min<int64_t>(x, W - 1) + 1);
    }
  }
}

void CutEdge(int32_t bx, int32_t by, int32_t dx, int32_t dy, int band, int32_t e, int32_t r, int32_t g, int32_t b,
             int32_t percent) {
  if (e < 1 || percent <= 0) return;
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  // The cap bounds the line loop below, which runs once per unit of width.
  e = std::min<int32_t>(e, static_cast<int32_t>(std::max(W, H)) + 1);
  const int64_t half = e / 2;
  if (band) {
    if (dx == 0 || dy == 0) return;
    int64_t y0 = by, y1 = int64_t{by} + dy;
    // These are the rows CutSpans uses for a band, so the frame sits on the border of the shown
    // part.
    if (dy < 0) {
      y0 = int64_t{by} + dy + 1;
      y1 = int64_t{by} + 1;
    }
    const int64_t x0 = std::min<int64_t>(bx, int64_t{bx} + dx), x1 = std::max<int64_t>(bx, int64_t{bx} + dx);
    auto box = [&](int64_t x, int64_t y, int64_t w, int64_t h) {
      // Clip before narrowing so far-off boxes never wrap.
      const int64_t cx0 = std::max<int64_t>(x, -1), cy0 = std::max<int64_t>(y, -1);
      const int64_t cx1 = std::min(x + w, W + 1), cy1 = std::min(y + h, H + 1);
      if (cx0 >= cx1 || cy0 >= cy1) return;
      TransBoxFill(static_cast<int32_t>(cx0), static_cast<int32_t>(cy0), static_cast<int32_t>(cx1 - cx0),
                   static_cast<int32_t>(cy1 - cy0), r, g, b, percent);
    };
    // The four boxes must not overlap, or a partly opaque fill would hit some pixels twice. With e
    // = 4 and rows 10 to 30, the top box covers 8..11, the sides 12..27 and the bottom one 28..31.
    // In a thin band the bottom box starts right under the top one and is shortened.
    const int64_t top = y0 - half, bottomStart = std::max(y1 - half, top + e);
    box(x0 - half, top, x1 - x0 + e, e);
    box(x0 - half, bottomStart, x1 - x0 + e, y1 - half + e - bottomStart);
    const int64_t sideTop = top + e, sideH = (y1 - half) - sideTop;
    if (sideH > 0) {
      box(x0 - half, sideTop, e, sideH);
      // The right side gives way to the left one in a narrow band, for the same reason.
      const int64_t rightStart = std::max(x1 - half, x0 - half + e);
      box(rightStart, sideTop, x1 - half + e - rightStart, sideH);
    }
    return;
  }
  if (dx == 0 && dy == 0) dx = 1;
  bool across = EdgeMagnitude(dy) < EdgeMagnitude(dx);
  // These two overrides keep the divisors below from being 0. The comparison alone is not enough:
  // dx = 0 with dy = -1 compares -1 < 0 and would choose to divide by dx.
  if (dx == 0) across = false;
  if (dy == 0) across = true;
  const double fe = e, fW = static_cast<double>(W), fH = static_cast<double>(H);
  auto clampF = [](double v) { return static_cast<float>(std::clamp(v, -1.0e7, 1.0e7)); };
  for (int32_t j = 0; j < e; ++j) {
    // The lines are spread around the middle: e = 4 gives offsets -2..1, e = 5 gives -2..2. They
    // are moved along y or x, not at right angles to the cut.
    const double off = static_cast<double>(j) - static_cast<double>(half);
    if (across) {
      // These are the line's heights at x = -e and x = W + e, so both ends lie off the screen.
      // With (bx, by) = (100, 50), direction (20, 10), e = 4 and W = 640 they are -2 and 322.
      const double m = by - (bx + fe) * dy / dx, c = (fe + fW - bx) * dy / dx + by;
      DrawLine(clampF(-fe), clampF(m + off), clampF(fW + fe), clampF(c + off), r, g, b, percent);
    } else {
      // The same with the axes swapped, for steep cuts: the columns at y = -e and y = H + e.
      const double l = bx - (by + fe) * dx / dy, en = (fe + fH - by) * dx / dy + bx;
      DrawLine(clampF(l + off), clampF(-fe), clampF(en + off), clampF(fH + fe), r, g, b, percent);
    }
  }
}

}  // namespace tsumugi::screenfx
