/*
 * Paints the clip window in one flat colour in place of the layer picture. Fades and flashes reach
 * Print by switching a record's effect number, so it relies on words 1-3 alone.
 */
#include "effects/CEffectFill.h"

#include "effects/FilterParams.h"
#include "graphics/filters/CFillScreen.h"
#include "graphics/filters/FilterRect.h"

namespace tsumugi {

int CEffectFill::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StoreDurationColour(record.area, count, params, 0);
  StartRecord(record, kNumber, 9999);
  return 1;
}

int CEffectFill::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectFill::Print(CLayerRecord& record, int32_t) {
  // Each word's low byte: a -1 left in a word fills that channel with 255.
  const SDirtyRect c = ClipWindowRect();
  // Masking wraps instead of saturating: 256 gives 0.
  if (TheFillScreen)
    TheFillScreen->ApplyRect(c.x, c.y, c.w, c.h, record.area[1] & 0xFF, record.area[2] & 0xFF, record.area[3] & 0xFF);
}

int CEffectFill::DrawsClipped(CLayerRecord&, int32_t) { return 1; }

}  // namespace tsumugi
