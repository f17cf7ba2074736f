/*
 * Overwrites the whole of ScreenPixels with one packed colour, built in Print from the three
 * values Start stored in the record.
 */
#include "effects/collection/CEffectWaterDrop.h"

#include <algorithm>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

int CEffectWaterDrop::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  record.area[0] = Param(count, params, 0, 0);
  // Green falls back to red and blue to green, so a lone 128 gives the grey 0x808080.
  record.area[1] = Param(count, params, 1, record.area[0]);
  record.area[2] = Param(count, params, 2, record.area[1]);
  StartRecord(record, kNumber, 9999);
  return 1;
}

void CEffectWaterDrop::Print(CLayerRecord& record, int32_t) {
  if (!ScreenPixels.pixels) return;
  // The mask keeps a large value out of the neighbouring channel: 300 becomes 44.
  const auto low = [&](int32_t k) { return static_cast<uint32_t>(record.area[k] & 0xFF); };
  const uint32_t colour = low(0) << 16 | low(1) << 8 | low(2);
  std::fill(ScreenPixels.pixels,
            ScreenPixels.pixels + static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height, colour);
}

int CEffectWaterDrop::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }
int CEffectWaterDrop::IsMoving(CLayerRecord&, int32_t) { return 0; }

}  // namespace tsumugi
