/*
 * Overwrites every screen pixel with the colour held in words 1 to 3, so whatever was drawn before
 * it in the frame is lost.
 */
#include "effects/library/CEffectLupin.h"

#include <algorithm>

#include "effects/FilterParams.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectLupin::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StoreDurationColour(record.area, count, params, 0);
  // The length is a fixed 9999; the frame count in word 0 does not reach the record.
  StartRecord(record, kNumber, 9999);
  return 1;
}

int CEffectLupin::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectLupin::Print(CLayerRecord& record, int32_t) {
  if (!ScreenPixels.pixels) return;
  const int32_t* w = record.area;
  const uint32_t colour = WithChannels(0, LowByte(w[1]), LowByte(w[2]), LowByte(w[3]));
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + int64_t{ScreenPixels.width} * ScreenPixels.height, colour);
}

}  // namespace tsumugi
