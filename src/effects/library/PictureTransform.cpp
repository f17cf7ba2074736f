/*
 * Draws a picture under a rotation and zoom, and supplies the curve points, colour shifts and
 * number conversions around it. DrawAffine visits each screen pixel, maps it back into the picture
 * and writes it by draw mode after ApplyShift. AffineKey turns the same draw into a list of
 * numbers through the same ToFixed and DrawMode, so a value added to the drawing has to be added
 * to the key as well.
 */
#include "effects/library/PictureTransform.h"

#include <algorithm>
#include <cmath>

#include "effects/CCommonEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi::layerfx {

// Both arrays hold red, green and blue in that order. The shift is switched on even when the three
// results are 0.
SColourShift CurveColourShift(int32_t frame, int32_t total, const int32_t* from, const int32_t* to, int32_t period,
                              int32_t type) {
  SColourShift s;
  s.on = true;
  s.red = GetCurveValue(frame, total, from[0], to[0], period, type);
  s.green = GetCurveValue(frame, total, from[1], to[1], period, type);
  s.blue = GetCurveValue(frame, total, from[2], to[2], period, type);
  return s;
}

namespace {

int32_t ShiftChannel(int32_t c, int32_t v) {
  // The sum is made in 64 bits, so a huge shift cannot overflow before it is held: 200 + 100 gives
  // 255, 50 - 80 gives 0.
  if (v > 0) return static_cast<int32_t>(std::min<int64_t>(int64_t{c} + v, 255));
  if (v < 0) return static_cast<int32_t>(std::max<int64_t>(int64_t{c} + v, 0));
  return c;
}

// 2.5 gives 3, but -2.7 gives -2, because the cut goes toward zero.
double Rounded(double v) { return std::trunc(v + 0.5); }

}  // namespace

uint32_t ApplyShift(uint32_t pixel, const SColourShift& s) {
  if (!s.on) return pixel;
  return WithChannels(pixel, ShiftChannel(Channel(pixel, 16), s.red), ShiftChannel(Channel(pixel, 8), s.green),
                      ShiftChannel(Channel(pixel, 0), s.blue));
}

void AppendShift(std::vector<int64_t>& key, const SColourShift& s) {
  // The leading 1 or 0 keeps the two forms apart, and an unused shift leaves out its channel
  // values, which reach no pixel.
  if (s.on) {
    key.insert(key.end(), {1, s.red, s.green, s.blue});
  } else {
    key.push_back(0);
  }
}

int32_t DrawMode(int32_t mode, bool hasMask) {
  if (mode == 0 || mode == 1) return mode;
  return hasMask ? 2 : 1;
}

// The pairs are start, control point and end: s = 0 gives the first and s = 1 the last. With x
// values 0, 100, 200 and s = 0.5 the result is 0 + 50 + 50 = 100.
SPathPoint QuadraticPoint(double s, const int32_t* p) {
  const double u = 1 - s;
  return {Rounded(u * u * p[0] + 2 * s * u * p[2] + s * s * p[4]),
          Rounded(u * u * p[1] + 2 * s * u * p[3] + s * s * p[5])};
}

SPathPoint CubicPoint(double s, const int32_t* p) {
  const double u = 1 - s;
  return {Rounded(u * u * u * p[0] + 3 * s * u * u * p[2] + 3 * s * s * u * p[4] + s * s * s * p[6]),
          Rounded(u * u * u * p[1] + 3 * s * u * u * p[3] + 3 * s * s * u * p[5] + s * s * s * p[7])};
}

int64_t ToFixed(double v) {
  constexpr double kLimit = 70368744177664.0;  // 2^46
  // NaN is caught first because clamp would let it through to an undefined conversion. 1.5 becomes
  // 98304.
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(v * 65536.0, -kLimit, kLimit));
}

void DrawAffine(const STurnDraw& d) {
  const CPicture* pic = d.picture;
  uint32_t* screen = ScreenPixels.pixels;
  if (!pic || !screen || pic->indexed) return;
  const int64_t sw = ScreenPixels.width, sh = ScreenPixels.height, pw = pic->width, ph = pic->height;
  const uint32_t* src = pic->Pixels32();
  const uint8_t* mask = pic->hasMask ? pic->mask : nullptr;
  const uint32_t key = src[0];
  const int32_t mode = DrawMode(d.mode, mask != nullptr);
  const int64_t ox = ToFixed(d.originX), oy = ToFixed(d.originY);
  const int64_t cx = ToFixed(d.columnX), cy = ToFixed(d.columnY), rx = ToFixed(d.rowX), ry = ToFixed(d.rowY);
  const int64_t scale = d.alphaScale;
  for (int64_t y = 0; y < sh; ++y) {
    // Each row starts afresh from the origin by multiplication, so the column steps added along
    // one row never carry into the next.
    int64_t fx = ox + y * rx, fy = oy + y * ry;
    uint32_t* row = screen + y * sw;
    for (int64_t x = 0; x < sw; ++x, fx += cx, fy += cy) {
      // An arithmetic shift floors: a negative value with a fraction goes one down.
      const int64_t px = fx >> 16, py = fy >> 16;
      if (px < 0 || py < 0 || px >= pw || py >= ph) continue;
      const int64_t at = py * pw + px;
      const uint32_t s = src[at];
      if (mode == 0) {
        row[x] = ApplyShift(s, d.shift);
        continue;
      }
      if (mode == 1) {
        // The comparison uses the unshifted pixel with its fourth byte, as the key was also read
        // before any shift.
        if (s != key) row[x] = ApplyShift(s, d.shift);
        continue;
      }
      // Mask 128 at scale 128 gives 64. A scale above 256 can push the result past 255, which the
      // opaque case below takes in.
      const int64_t alpha = mask[at] * scale / 256;
      if (alpha <= 0) continue;
      const uint32_t v = ApplyShift(s, d.shift);
      if (alpha >= 255) {
        row[x] = v;
        continue;
      }
      const int32_t a = static_cast<int32_t>(alpha);
      row[x] = PerChannel(v, row[x], [a](int32_t pc, int32_t dc) {
        // Each share is truncated by itself: source 200 over screen 100 at a = 64 gives 50 + 75 =
        // 125.
        return std::min(pc * a / 256 + dc * (256 - a) / 256, 255);
      });
    }
  }
}

std::vector<int64_t> AffineKey(const STurnDraw& d) {
  if (!d.picture) return {0};
  const int32_t mode = DrawMode(d.mode, d.picture->hasMask);
  // The key takes the fixed-point values, not the doubles, so differences too small to move the
  // draw give equal keys. The alpha scale counts only in mode 2 and is 0 otherwise.
  std::vector<int64_t> key = PictureKey(*d.picture, {ScreenPixels.width, ScreenPixels.height, ToFixed(d.originX),
                                                     ToFixed(d.originY), ToFixed(d.columnX), ToFixed(d.columnY),
                                                     ToFixed(d.rowX), ToFixed(d.rowY), mode,
                                                     mode == 2 ? d.alphaScale : 0});
  AppendShift(key, d.shift);
  return key;
}

}  // namespace tsumugi::layerfx
