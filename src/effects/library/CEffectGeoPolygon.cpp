/*
 * Paints every pixel of the screen buffer in one colour, which Start stores as three words and
 * Print packs anew on each call.
 */
#include "effects/library/CEffectGeoPolygon.h"

#include <algorithm>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

int CEffectGeoPolygon::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 0);
  // Each omitted channel copies the one before it, so a single parameter gives a grey.
  w[1] = Param(count, params, 1, w[0]);
  w[2] = Param(count, params, 2, w[1]);
  StartRecord(record, number_, 9999);
  return 1;
}

void CEffectGeoPolygon::Print(CLayerRecord& record, int32_t) {
  if (!ScreenPixels.pixels || ScreenPixels.width <= 0 || ScreenPixels.height <= 0) return;
  const int32_t* w = record.area;
  // Only the low byte counts: 256 becomes 0 and -1 becomes 255.
  const uint32_t colour = static_cast<uint32_t>(w[0] & 0xFF) << 16 | static_cast<uint32_t>(w[1] & 0xFF) << 8 |
                          static_cast<uint32_t>(w[2] & 0xFF);
  std::fill_n(ScreenPixels.pixels, static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height, colour);
}

}  // namespace tsumugi
