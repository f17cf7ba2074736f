/*
 * Copies one screen row over all the rows below it; as the curve advances, that source row climbs
 * from the bottom.
 */
#include "effects/library/CEffectMeltDown.h"

#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi {

using namespace screenfx;

int CEffectMeltDown::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[3] = {{20}, {0}, {0}};
  ApplyDefaults(record.area, count, params, kDefaults, 3);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectMeltDown::End(CLayerRecord&, int32_t) { return 1; }

void CEffectMeltDown::Print(CLayerRecord& record, int32_t) {
  const int32_t W = ScreenW(), H = ScreenH();
  if (W <= 0 || H <= 0) return;
  const int32_t c = GetCurveValue(record.frame, record.total, 0, H - 1, record.area[2], record.area[1]);
  // At height 480 a curve value of 100 gives r = 379, and rows 380 to 479 repeat it; value 0
  // leaves the screen alone.
  const int64_t r = c < H ? int64_t{H} - 1 - c : 0;
  if (r >= H - 1) return;
  const uint32_t* source = ScreenRow(r);
  for (int64_t y = r + 1; y < H; ++y) std::copy(source, source + W, ScreenRow(y));
}

}  // namespace tsumugi
