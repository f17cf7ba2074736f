/*
 * Moves a whole picture along a cubic curve. Start stores four control points as x, y pairs, and
 * Print evaluates the curve at the current frame and adds the result to the layer's destination.
 */
#include "effects/library/CEffectBezierMove.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace layerfx;

int CEffectBezierMove::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  static constexpr int32_t kDefaults[11] = {1, 0, 0, 200, -100, 300, -200, 400, 100, 0, 0};
  for (int k = 0; k < 11; ++k) w[k] = Param(count, params, k, kDefaults[k]);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectBezierMove::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectBezierMove::Print(CLayerRecord& record, int32_t layer) {
  const int32_t n = std::clamp(layer, 0, 31);
  CPicture* pic = LayerPicture(owner, record, n, EPictureKind::kAny);
  if (!pic) return;
  const int32_t* w = record.area;
  // The curve runs from 0 to 10000 and is scaled to 0 to 1, since whole numbers alone could not
  // give the steps between.
  const float s = static_cast<float>(GetCurveValue(record.frame, record.total, 0, 10000, w[10], w[9])) * 0.0001f;
  const float u = 1 - s;
  // Takes every second word from k, so 1 gives x and 2 gives y. Halfway the weights are 1/8, 3/8,
  // 3/8, 1/8, which puts the default x near 237.5.
  const auto at = [&](int k) {
    return u * u * u * static_cast<float>(w[k]) + 3 * s * u * u * static_cast<float>(w[k + 2]) +
           3 * s * s * u * static_cast<float>(w[k + 4]) + s * s * s * static_cast<float>(w[k + 6]);
  };
  const float x = at(1), y = at(2);
  pic->PutAll(SaturateInt32(int64_t{TruncToInt32(x + 0.5f)} + record.currentDest.x),
              SaturateInt32(int64_t{TruncToInt32(y + 0.5f)} + record.currentDest.y), CAllEffect::IsBaseLayer(n) ? 0 : 1);
}

}  // namespace tsumugi
