/*
 * Draws a picture one row at a time, each row shifted sideways by its own random amount, while the
 * whole slides down out of the screen. Shake width and opacity are read from their curves once per
 * Print, so all rows of a frame share them. The sideways offsets are drawn anew each time and not
 * kept.
 */
#include "effects/library/CEffectBossDeath.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectBossDeath::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  // Held to one frame before the end, so 20 frames allow 19 at most. The subtraction is done in 64
  // bits so that an extreme word 0 cannot overflow.
  w[1] = SaturateInt32(std::min<int64_t>(Param(count, params, 1, 0), int64_t{w[0]} - 1));
  w[2] = Param(count, params, 2, 8);
  w[3] = Param(count, params, 3, w[2]);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 0);
  w[7] = Param(count, params, 7, 50);
  w[8] = Param(count, params, 8, w[7]);
  w[9] = Param(count, params, 9, 0);
  w[10] = Param(count, params, 10, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

// Frees the record by clearing its effect, and sets base again from the layer number alone.
int CEffectBossDeath::End(CLayerRecord& record, int32_t layer) {
  record.active = 0;
  record.effect = 0;
  record.base = CAllEffect::IsBaseLayer(layer) ? 1 : 0;
  return 1;
}

int CEffectBossDeath::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectBossDeath::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (!p || !ScreenPixels.pixels) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int64_t shake = GetCurveValue(f, t, w[3], w[2], w[5], w[4]);
  const int32_t opacity = GetCurveValue(f, t, w[8], w[7], w[10], w[9]);
  // The picture's top starts at the screen's top and sinks from frame w[1] on.
  const int64_t screenH = ScreenPixels.height;
  int64_t sunk = 0;
  if (f >= w[1]) {
    const int64_t length = int64_t{t} - w[1];
    // Grows evenly with the frames since the start: with height 600, 20 frames and a start at 10,
    // frame 15 gives 300. The divisor is at least 1 even if a record holds a start at or past its
    // end.
    sunk = screenH * std::min(length, int64_t{f} - w[1]) / std::max<int64_t>(length, 1);
    sunk = std::clamp<int64_t>(sunk, 0, screenH);
  }
  // Picture row i lands on screen row sunk + i, so the picture's lower rows drop off first and
  // nothing is drawn once sunk reaches the height.
  for (int64_t i = 0; i < screenH - sunk; ++i) {
    int64_t x = record.currentDest.x;
    // A width below 1 is skipped, which also avoids a remainder by zero. For a non-negative draw,
    // a width of 8 shifts by -8 to 7.
    if (shake >= 1) x += SystemRandom().Next() % (2 * shake) - shake;
    const int32_t px = SaturateInt32(x), row = static_cast<int32_t>(i), y = static_cast<int32_t>(sunk + i);
    if (w[6] != 0) {
      p->TransMaskPut(px, y, 0, row, p->width, 1, opacity);
    } else {
      p->Put(px, y, 0, row, p->width, 1, 1);
    }
  }
}

}  // namespace tsumugi
