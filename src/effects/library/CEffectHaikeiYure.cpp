/*
 * Shakes the background by a triangle wave, with separate amplitude and speed for each axis. Print
 * works out the two offsets, then either shifts the finished screen content or draws the layer's
 * picture displaced and fills the strips it uncovers. Start sets the words; End detaches the
 * effect from the record.
 */
#include "effects/library/CEffectHaikeiYure.h"

#include <algorithm>

#include "effects/library/LayerEffectSupport.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectHaikeiYure::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  static constexpr int32_t kDefaults[14] = {20, 20, 0, 25, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int32_t k = 0; k < 14; ++k) w[k] = Param(count, params, k, kDefaults[k]);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectHaikeiYure::End(CLayerRecord& record, int32_t) {
  record.effect = 0;
  // A record without a picture has nothing left to show, so it is switched off as well.
  if (record.picture == -1) record.active = 0;
  return 1;
}

// Returns 1 just in the mode where Print shifts the screen and does not draw the layer's picture.
int CEffectHaikeiYure::IsPicturePrint(CLayerRecord& record, int32_t) { return record.area[5] == 1 ? 1 : 0; }

void CEffectHaikeiYure::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  // The optional envelope scales both amplitudes from 0 to 100 %, so the shaking can build up
  // gradually.
  const int64_t envelope = w[11] != 0 ? GetCurveValue(record.frame, record.total, 0, 100, w[13], w[12]) : 100;
  const int64_t ax = envelope * w[1] / 100, ay = envelope * w[2] / 100;
  // A triangle wave of period 100 around the phase: +a at its peak, -a at its trough.
  const auto offset = [&](int64_t amplitude, int32_t speed) {
    // The 50 starts phase 0 at the peak. Amplitude 20 and speed 25 give 20, 0, -20, 0 and then 20
    // again, a cycle of four frames.
    const int64_t q = (int64_t{record.frame} * speed + w[6] + 50) % 100;
    const int64_t wave = std::min(q, 100 - q);
    return std::clamp<int64_t>(amplitude * wave / 25 - amplitude, INT32_MIN, INT32_MAX);
  };
  const int64_t dx = offset(ax, w[3]), dy = offset(ay, w[4]);
  if (w[5] == 1) {
    ShiftScreen(dx, dy);
    return;
  }
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (!p) return;
  const int64_t sw = ScreenPixels.width, sh = ScreenPixels.height;
  p->Put(static_cast<int32_t>(dx), static_cast<int32_t>(dy), 0, 0, static_cast<int32_t>(sw),
         static_cast<int32_t>(sh), 0);
  // The strips the shifted picture leaves: first the rows, then the columns
  // beside the rows the first strip does not cover.
  const auto border = [&](int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    // Clamping to the screen lets a shift larger than the screen fill all of it, and drops empty
    // strips.
    x0 = std::clamp<int64_t>(x0, 0, sw);
    x1 = std::clamp<int64_t>(x1, 0, sw);
    y0 = std::clamp<int64_t>(y0, 0, sh);
    y1 = std::clamp<int64_t>(y1, 0, sh);
    if (x0 >= x1 || y0 >= y1) return;
    const auto i = [](int64_t v) { return static_cast<int32_t>(v); };
    if (w[7] != 0) {
      BoxFill(i(x0), i(y0), i(x1 - x0), i(y1 - y0), LowByte(w[8]), LowByte(w[9]), LowByte(w[10]));
    } else {
      // Source and target are the same place, so the strip shows the picture unshifted.
      p->Put(i(x0), i(y0), i(x0), i(y0), i(x1 - x0), i(y1 - y0), 0);
    }
  };
  // Rows the first strip leaves over. With 480 rows and dy = -10 the row strip covers 470-479 and
  // the column strip only 0-469, so the corner is painted once.
  int64_t rowsFrom = 0, rowsTo = sh;
  if (dy > 0) {
    border(0, 0, sw, dy);
    rowsFrom = dy;
  } else if (dy < 0) {
    border(0, sh + dy, sw, sh);
    rowsTo = sh + dy;
  }
  if (dx > 0) {
    border(0, rowsFrom, dx, rowsTo);
  } else if (dx < 0) {
    border(sw + dx, rowsFrom, sw, rowsTo);
  }
}

}  // namespace tsumugi
