/*
 * Scales the layer's picture about a pivot, with optional colour shift and mask weight, each
 * following its own curve. Drawing works out everything one frame needs: the clipped span on each
 * axis, the drawing mode, the weight and the shift. Both Print and DrawsAsBefore go through it,
 * and DrawingKey turns the result into a key, so an unchanged frame is recognised by what would be
 * drawn and not by its frame number. Print must record that key in drawn_ for the next comparison,
 * and Start forgets it.
 */
#include "effects/library/CEffectStretchBlt.h"

#include <algorithm>
#include <cmath>

#include "effects/library/LayerEffectSupport.h"
#include "effects/library/PictureTransform.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectStretchBlt::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  // Stores word k at once, so later defaults can read it; the calls below therefore depend on
  // their order.
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  p(1, 0);
  p(2, 0);
  p(3, 100);
  p(4, 100);
  p(5, w[3]);
  p(6, w[4]);
  p(7, 0);
  p(8, 0);
  p(9, 0);
  p(10, 100);
  p(11, w[10]);
  for (int k = 12; k <= 15; ++k) p(k, 0);
  // A value given only for word 15 spreads to 16 and 17, and from there to the start words 18 to
  // 20, which makes the shift equal in all three and constant.
  p(16, w[15]);
  p(17, w[16]);
  for (int k = 18; k <= 20; ++k) p(k, w[k - 3]);
  for (int k = 21; k <= 24; ++k) p(k, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

namespace {

// One axis of the scaled picture: the screen span it covers and where its
// source starts and how fast it runs (16.16).
struct SAxis {
  int64_t first = 0;  // first screen pixel
  int64_t count = 0;  // screen pixels covered
  int64_t source = 0;
  int64_t step = 0;
};

// With centre 320, pivot 50, size 100 and scale 2 on a 640 wide screen, the picture covers 220 to
// 420: first is 220, count 200, source 0 and step half a pixel. Returns false when nothing is
// visible.
bool Axis(double centre, double pivot, int32_t size, double scale, int32_t screen, SAxis* out) {
  const double lo = centre - pivot * scale, hi = centre + (size - pivot) * scale;
  // Written as negations so that a NaN also counts as off the screen.
  if (!(hi > 0) || !(lo < screen)) return false;
  const double from = std::max(lo, 0.0), to = std::min(hi, static_cast<double>(screen));
  out->first = static_cast<int64_t>(std::floor(from));
  // Both ends are rounded down, so a span from 10.2 to 10.9 covers no pixel and is refused, which
  // also keeps the division for step away from zero.
  out->count = static_cast<int64_t>(std::floor(to)) - out->first;
  if (out->count <= 0) return false;
  // Where the screen cuts the picture, the source starts further in: lo = -50 at scale 2 starts at
  // source 25.
  const double sourceStart = (from - lo) / scale, sourceEnd = (to - lo) / scale;
  out->source = ToFixed(sourceStart);
  out->step = ToFixed((sourceEnd - sourceStart) / static_cast<double>(out->count));
  return true;
}

// The drawing at the record's frame, its picture null when it draws nothing.
struct SStretchDraw {
  const CPicture* picture = nullptr;
  SAxis ax, ay;
  int32_t mode = 0;    // as DrawMode gives it
  int32_t weight = 0;  // the mask's scale 0..256
  SColourShift shift;
};

SStretchDraw Drawing(CAllEffect* owner, const CLayerRecord& record, int32_t layer) {
  SStretchDraw d;
  CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32);
  if (!pic || !ScreenPixels.pixels) return d;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const auto scaleOf = [&](int from, int to) {
    // Percent is carried in hundredths, so 150 becomes 15000 and then 1.5. The lower limit of
    // 0.001 keeps Axis from dividing by zero or a negative scale.
    return std::max(0.001, GetCurveValue(f, t, SaturateInt32(int64_t{w[from]} * 100),
                                         SaturateInt32(int64_t{w[to]} * 100), w[8], w[7]) /
                               10000.0);
  };
  const double sx = scaleOf(5, 3), sy = scaleOf(6, 4);
  d.weight = std::clamp(GetCurveValue(f, t, Times256(w[11]), Times256(w[10]), w[13], w[12]) / 100, 0, 256);
  // The curve runs from words 18 to 20 to words 15 to 17; a zero word 14 leaves the shift at its
  // default.
  d.shift = w[14] ? CurveColourShift(f, t, w + 18, w + 15, w[22], w[21]) : SColourShift{};

  // The layer's position counts from the screen's centre, and words 1 and 2 count from the
  // picture's centre. The picture point they name stays on one screen spot while the scale
  // changes.
  const double centreX = ScreenPixels.width / 2 + static_cast<double>(record.currentDest.x);
  const double centreY = ScreenPixels.height / 2 + static_cast<double>(record.currentDest.y);
  const double pivotX = static_cast<double>(w[1]) + pic->width / 2, pivotY = static_cast<double>(w[2]) + pic->height / 2;
  if (!Axis(centreX, pivotX, pic->width, sx, ScreenPixels.width, &d.ax) ||
      !Axis(centreY, pivotY, pic->height, sy, ScreenPixels.height, &d.ay))
    return d;
  // Set only once both axes are visible, since a null picture tells the callers that nothing is
  // drawn.
  d.picture = pic;
  d.mode = DrawMode(w[9], pic->hasMask);
  return d;
}

std::vector<int64_t> DrawingKey(const SStretchDraw& d) {
  // All frames that draw nothing share one key, so they compare as equal.
  if (!d.picture) return {0};
  std::vector<int64_t> key =
      PictureKey(*d.picture, {ScreenPixels.width, d.ax.first, d.ax.count, d.ax.source, d.ax.step, d.ay.first,
                              d.ay.count, d.ay.source, d.ay.step, d.mode, d.mode == 2 ? d.weight : 0});
  AppendShift(key, d.shift);
  return key;
}

// A curve with a random factor among those that reach the drawing: its
// drawing cannot be known before it is made.
bool DrawsRandomly(CAllEffect* owner, const CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  const CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32);
  // The weight's curve matters only for a masked drawing and the shift's only when word 14 is set,
  // so a random type elsewhere does not force a redraw.
  const bool masked = pic && DrawMode(w[9], pic->hasMask) == 2;
  return CurveIsRandom(w[7]) || (masked && CurveIsRandom(w[12])) || (w[14] != 0 && CurveIsRandom(w[21]));
}

}  // namespace

int CEffectStretchBlt::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  if (DrawsRandomly(owner, record, layer)) return 0;
  const SStretchDraw d = Drawing(owner, record, layer);
  return drawn_.Same(layer, DrawingKey(d), WholeRead(d.picture)) ? 1 : 0;
}

void CEffectStretchBlt::Print(CLayerRecord& record, int32_t layer) {
  const SStretchDraw d = Drawing(owner, record, layer);
  // Recorded before the null test, so that an empty drawing is remembered too.
  drawn_.Drawn(layer, !DrawsRandomly(owner, record, layer), DrawingKey(d), WholeRead(d.picture));
  const CPicture* pic = d.picture;
  if (!pic) return;
  const SAxis &ax = d.ax, &ay = d.ay;
  const SColourShift& shift = d.shift;
  const int32_t mode = d.mode, weight = d.weight;
  const uint32_t* src = pic->Pixels32();
  const uint8_t* mask = pic->mask;
  // The top left pixel is the transparent colour of mode 1.
  const uint32_t key = src[0];
  const int64_t pw = pic->width, ph = pic->height, sw = ScreenPixels.width;
  int64_t fy = ay.source;
  // fy and fx walk the source in 16.16 fixed point, and the shift by 16 gives the pixel. Source
  // positions outside the picture are skipped because the rounded steps may stray past an edge.
  for (int64_t j = 0; j < ay.count; ++j, fy += ay.step) {
    const int64_t py = fy >> 16;
    if (py < 0 || py >= ph) continue;
    uint32_t* row = ScreenPixels.pixels + (ay.first + j) * sw + ax.first;
    int64_t fx = ax.source;
    for (int64_t i = 0; i < ax.count; ++i, fx += ax.step) {
      const int64_t px = fx >> 16;
      if (px < 0 || px >= pw) continue;
      const int64_t at = py * pw + px;
      const uint32_t s = src[at];
      if (mode == 0) {
        row[i] = ApplyShift(s, shift);
        continue;
      }
      if (mode == 1) {
        if (s != key) row[i] = ApplyShift(s, shift);
        continue;
      }
      // Every mode other than 0 and 1 reads the mask here, so DrawMode must give such a mode only
      // for a picture that has one.
      const int32_t m = mask[at];
      if (m == 0) continue;
      // A weight of 128 turns a mask value of 200 into 100.
      const int32_t alpha = weight >= 256 ? m : weight * m / 256;
      const uint32_t v = ApplyShift(s, shift);
      // Full cover is stored directly, because the blend below divides by 256 and would turn a
      // channel of 255 into 254.
      if (alpha == 255) {
        row[i] = v;
        continue;
      }
      row[i] = PerChannel(v, row[i], [alpha](int32_t pc, int32_t dc) {
        return pc * alpha / 256 + dc * (255 - alpha) / 256;
      });
    }
  }
}

}  // namespace tsumugi
