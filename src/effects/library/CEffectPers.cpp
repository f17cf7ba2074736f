/*
 * Draws the layer's picture as a tilted plane, giving each screen row its own horizontal scale and
 * source row. Drawing works out the values for the record's frame, and both Print and
 * DrawsAsBefore build the same key from them. Print notes that key in drawn_, and DrawsAsBefore
 * compares against it to tell whether drawing again would change anything. The per-row tables go
 * into the owner's scratch, which Print fills before it copies pixels.
 */
#include "effects/library/CEffectPers.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/PictureTransform.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectPers::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  // A new start drops what was noted for this layer, so it isn't compared with a drawing made
  // under the earlier parameters.
  drawn_.Forget(layer);
  int32_t* w = record.area;
  const int32_t sh = owner ? owner->screenHeight : 0;
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  p(1, 0);
  p(2, 0);
  p(3, 100);
  p(4, 100);
  p(5, 0);
  // The start values copy the end values by default, so words 1 to 4 must be set before this, and
  // words 10 and 11 before 12 and 13.
  for (int k = 6; k <= 9; ++k) p(k, w[k - 5]);
  p(10, 0);
  p(11, sh);
  p(12, w[10]);
  p(13, w[11]);
  p(14, 0);
  p(15, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

namespace {

// The values of the drawing at the record's frame: each (end, start) pair run
// linearly over the frames; the picture null when it draws nothing.
struct SPersDraw {
  CPicture* picture = nullptr;
  int64_t side = 0, far = 0, distance = 0, zoom = 0, top = 0, bottom = 0;
};

SPersDraw Drawing(CAllEffect* owner, const CLayerRecord& record, int32_t layer) {
  SPersDraw d;
  CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32);
  if (!pic || !ScreenPixels.pixels || !owner || !owner->scratch) return d;
  const int32_t* w = record.area;
  // The frame is held to the total so values stop at their end, and n is at least 1 so a total of
  // 0 doesn't divide by zero.
  const int64_t e = std::min(record.frame, record.total), n = std::max(record.total, 1);
  // A start of 200 and an end of 100 at frame 5 of 20 give 200 - 100 * 5 / 20 = 175.
  const auto value = [&](int end, int start) { return w[start] + (int64_t{w[end]} - w[start]) * e / n; };
  d = {pic, value(1, 6), value(2, 7), value(3, 8), value(4, 9), value(10, 12), value(11, 13)};
  return d;
}

// Holds whatever decides the result of Print besides the picture; the scratch size belongs here
// because too small a scratch makes Print draw nothing. A value added to the drawing must be added
// here too, or a changed drawing would pass for the same. The key {0} stands for an empty drawing.
std::vector<int64_t> DrawingKey(const CAllEffect* owner, const CLayerRecord& record, const SPersDraw& d) {
  if (!d.picture) return {0};
  return PictureKey(*d.picture, {ScreenPixels.width, ScreenPixels.height, owner->scratchSize, record.currentDest.x,
                                 record.currentDest.y, d.side, d.far, d.distance, d.zoom, d.top, d.bottom});
}

}  // namespace

int CEffectPers::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  const SPersDraw d = Drawing(owner, record, layer);
  return drawn_.Same(layer, DrawingKey(owner, record, d), WholeRead(d.picture)) ? 1 : 0;
}

void CEffectPers::Print(CLayerRecord& record, int32_t layer) {
  const SPersDraw d = Drawing(owner, record, layer);
  // Noted before the early returns, so a drawing that leaves the screen untouched is remembered as
  // well.
  drawn_.Drawn(layer, DrawingKey(owner, record, d), WholeRead(d.picture));
  CPicture* pic = d.picture;
  if (!pic) return;
  const double side = static_cast<double>(d.side), far = static_cast<double>(d.far);
  const double zoom = static_cast<double>(d.zoom), top = static_cast<double>(d.top);
  const double bottom = static_cast<double>(d.bottom);
  double m = static_cast<double>(d.distance);
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  const int64_t T = static_cast<int64_t>(std::max(top, 0.0));
  // The bottom row is included, hence the + 1 in n.
  const int64_t B = static_cast<int64_t>(std::min(bottom, static_cast<double>(H - 1)));
  const int64_t n = B - T + 1;
  // The table holds a step and a source row per row.
  if (n <= 0 || 2 * n > owner->scratchSize) return;
  // Distance and side offset both 0 would make E zero and the division below infinite.
  if (m == 0) m = 1;
  const double c0 = std::atan2(side, m), c1 = std::atan2(far, m);
  const double E = std::sqrt(m * m + side * side);
  const double I = 1 / E / (std::max(zoom, 1.0) / 100);

  int32_t* steps = owner->scratch;
  int32_t* rows = owner->scratch + n;
  double sum = 0;
  for (int64_t j = 0; j < n; ++j) {
    // On the first row m / cos(c0) equals E, so the step is 100 / zoom: zoom 200 gives half a
    // picture pixel per screen pixel. The angle then runs from c0 toward c1; side 0, far 100 and
    // distance 100 let the step grow from 1 toward 1.41, which shrinks the lower rows.
    const double step = m / std::cos(c0 + static_cast<double>(j) * (c1 - c0) / static_cast<double>(n)) * I;
    steps[j] = static_cast<int32_t>(std::clamp<int64_t>(ToFixed(step), INT32_MIN, INT32_MAX));
    // The source row is the sum of the steps above it, so height shrinks along with width. It is
    // stored before this row's step is added, so the first row reads 0.
    rows[j] = TruncToInt32(sum + 0.5);
    sum += step;
  }
  const int64_t pw = pic->width, ph = pic->height;
  const uint32_t* src = pic->Pixels32();
  // The middle column W / 2 shows picture column pw / 2 - destination x.
  const int64_t middle = (pw / 2 - int64_t{record.currentDest.x}) * 65536;
  for (int64_t j = 0; j < n; ++j) {
    const int64_t py = int64_t{rows[j]} - record.currentDest.y;
    if (py < 0 || py >= ph) continue;
    const int64_t step = steps[j];
    // Goes back W / 2 steps from the middle, so that the rows scale about the middle column.
    int64_t fx = middle - (W / 2) * step;
    const uint32_t* s = src + py * pw;
    uint32_t* out = ScreenPixels.pixels + (T + j) * W;
    for (int64_t x = 0; x < W; ++x, fx += step) {
      // The shift rounds down, so a position just left of the picture gives -1 and is skipped
      // instead of repeating column 0.
      const int64_t px = fx >> 16;
      if (px >= 0 && px < pw) out[x] = s[px];
    }
  }
}

}  // namespace tsumugi
