/*
 * Draws a picture row by row, each row moved sideways by a cosine of its position and the frame.
 * Print clips the rows to the screen, fills the owner's scratch memory with one shift for each
 * visible row, and then hands the rows with their shifts to DrawMaskedRow. The amplitude runs from
 * 0 to word 1 along one curve, the opacity along another.
 */
#include "effects/library/CEffectCharaRaster.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/PercentWeight.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaRaster::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 32);
  w[2] = Param(count, params, 2, 10);
  w[3] = Param(count, params, 3, 100);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 100);
  w[7] = Param(count, params, 7, w[6]);
  w[8] = Param(count, params, 8, 0);
  w[9] = Param(count, params, 9, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaRaster::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaRaster::Print(CLayerRecord& record, int32_t layer) {
  // The shown part, clipped to the opaque rectangle; rows are clipped to the
  // screen one by one and columns after their shift.
  SRegion r;
  CPicture* p = ShownMaskedPicture(owner, record, layer, &r);
  if (!p) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  // The amplitude is held in hundredths of a pixel, so that the integer curve can move in finer
  // steps.
  const double amplitude = GetCurveValue(f, t, 0, SaturateInt32(int64_t{w[1]} * 100), w[5], w[4]);
  const int32_t opacity = (w[7] != 100 || w[6] != w[7]) ? CurvedWeight(f, t, w[7], w[6], w[9], w[8]) : 256;
  const int64_t sw = ScreenPixels.width, sh = ScreenPixels.height;
  const int64_t firstRow = std::max<int64_t>(r.y, 0), lastRow = std::min<int64_t>(int64_t{r.y} + r.h, sh);
  if (firstRow >= lastRow || owner->scratchSize < lastRow - firstRow) return;
  const int64_t above = firstRow - r.y;  // rows of the picture above the screen
  // Three full waves fit the screen height at density 100: on 600 rows a wave is 200 rows long,
  // and speed 10 repeats it after 20 frames.
  const double step = (6 * 3.14159 / static_cast<double>(sh)) * (w[3] / 100.0);
  // Rows cut off above the screen still count, so the wave stays fixed to the picture when it
  // hangs over the top edge.
  const double phase = static_cast<double>(above) + static_cast<double>(f) * w[2];
  int32_t* shifts = owner->scratch;
  for (int64_t i = 0; i < lastRow - firstRow; ++i) {
    const double theta = step * (phase + static_cast<double>(i));
    const int64_t shift = TruncToInt32(amplitude * 0.01 * std::cos(theta) + 0.5);
    // On a screen one pixel wide sw - 2 would lie below 1 - sw; the inner max keeps the limits in
    // the order that clamp requires.
    shifts[i] = static_cast<int32_t>(std::clamp<int64_t>(shift, 1 - sw, std::max<int64_t>(sw - 2, 1 - sw)));
  }
  for (int64_t i = 0; i < lastRow - firstRow; ++i) {
    DrawMaskedRow(*p, r.srcX, r.srcY + above + i, r.w, int64_t{r.x} + shifts[i], firstRow + i, opacity);
  }
}

}  // namespace tsumugi
