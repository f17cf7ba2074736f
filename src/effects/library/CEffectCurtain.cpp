/*
 * Draws two solid bars, one from the top edge and one from the bottom, straight into the screen
 * rows each frame. Start stores the words that Print reads back; sizes and colour follow separate
 * curves, and the middle rows are left untouched.
 */
#include "effects/library/CEffectCurtain.h"

#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi {

using namespace screenfx;

int CEffectCurtain::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[13] = {{20}, {100}, {100}, {0},     Same(3), Same(4), {0},
                                         {0},  Same(3), Same(4), Same(5), {0},     {0}};
  ApplyDefaults(record.area, count, params, kDefaults, 13);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

void CEffectCurtain::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total, W = ScreenW(), H = ScreenH();
  const int32_t top = Clamp32(GetCurveValue(f, t, 0, w[1], w[7], w[6]), 0, H);
  // Word 2 is the gap left between the finished bars: with 480 rows, a top of 100 and a gap of
  // 100, the bottom bar ends at 280.
  const int32_t open = SaturateInt32(int64_t{H} - w[2] - w[1]);
  // The limit H - top keeps the bars from overlapping.
  const int32_t bottom = Clamp32(GetCurveValue(f, t, 0, open, w[7], w[6]), 0, H - top);
  const uint32_t colour = PackColour(GetCurveValue(f, t, w[8], w[3], w[12], w[11]),
                                     GetCurveValue(f, t, w[9], w[4], w[12], w[11]),
                                     GetCurveValue(f, t, w[10], w[5], w[12], w[11]));
  for (int32_t y = 0; y < top; ++y) FillRow(y, 0, W, colour);
  for (int32_t y = H - bottom; y < H; ++y) FillRow(y, 0, W, colour);
}

}  // namespace tsumugi
