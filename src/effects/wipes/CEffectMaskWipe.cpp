#include "effects/wipes/CEffectMaskWipe.h"

#include <algorithm>

#include "effects/wipes/MaskWipeSides.h"
#include "graphics/ScreenPixels.h"
#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

namespace {

enum EWord : int32_t {
  kFrames = 0,
  kToLayer = 1,
  kMaskLayer = 2,
  kSteepness = 3,
  kCurveType = 4,
  kCurvePeriod = 5,
  kFromSaved = 6,
  kToSaved = 7,
  kToPercent = 8,
  kFromPercent = 9,
};

}  // namespace

int CEffectMaskWipe::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  if (!params || count < 3) return 0;
  count = std::min(count, 10);
  int32_t* w = record.area;
  w[kFrames] = params[0];
  w[kToLayer] = params[1];
  w[kMaskLayer] = params[2];
  w[kSteepness] = Param(count, params, 3, 1);
  w[kCurveType] = Param(count, params, 4, 0);
  w[kCurvePeriod] = Param(count, params, 5, 0);
  w[kFromSaved] = Param(count, params, 6, 0);
  w[kToSaved] = Param(count, params, 7, 0);
  w[kToPercent] = Param(count, params, 8, 100);
  w[kFromPercent] = Param(count, params, 9, 0);
  StartRecord(record, kNumber, w[kFrames]);
  return 1;
}

int CEffectMaskWipe::End(CLayerRecord& record, int32_t) {
  record.frame = record.total;
  return 1;
}

int CEffectMaskWipe::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectMaskWipe::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  SMaskWipeSides sides;
  if (!ChooseMaskWipeSides(owner, layer, w[kFromSaved] != 0, w[kToSaved] != 0, w[kToLayer], w[kMaskLayer], &sides))
    return;
  // The percent beyond 0..100 changes nothing (the threshold is held in range),
  // so it is held first; a negative steepness counts as 0. The threshold and
  // weights are formed wide, so every steepness keeps its exact edge.
  const int64_t p = std::clamp(
      GetCurveValue(record.frame, record.total, w[kFromPercent], w[kToPercent], w[kCurvePeriod], w[kCurveType]), 0,
      100);
  const int64_t s = std::max(w[kSteepness], 0);
  const int64_t u = std::clamp<int64_t>((s + 1) * 256 * p / 100, 0, (s + 1) * 256);
  const int64_t T = u - s * 256;
  // TO weight of a mask value m: clamp(m s + T, 0, 255), as a ramp the row
  // kernel takes.
  const blend::SMaskRamp ramp = blend::MakeMaskRamp(s, T);

  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  for (int32_t y = 0; y < H; ++y)
    blend::simd::MaskWipeRow(ScreenPixels.pixels + int64_t{y} * W, sides.from.Row(y), sides.to.Row(y),
                             sides.mask.Row(y), W, ramp);
}

}  // namespace tsumugi
