/*
 * Requests the layer picture until it has been drawn once, and again during a chosen span of
 * frames. The per-layer flag links IsPicturePrint to the Print that follows it.
 */
#include "effects/CEffectOnce.h"

#include <algorithm>

#include "effects/CAllEffect.h"

namespace tsumugi {

CEffectOnce::CEffectOnce(CAllEffect* owner)
    : CCommonEffect(owner), drawn_(std::make_unique<int32_t[]>(CAllEffect::kLayerCount)) {}

int32_t& CEffectOnce::Flag(int32_t layer) { return drawn_[std::clamp(layer, 0, CAllEffect::kLayerCount - 1)]; }

int CEffectOnce::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 1);
  for (int32_t k = 3; k < 16; ++k) w[k] = Param(count, params, k, 0);
  StartRecord(record, kNumber, w[0]);
  Flag(layer) = 0;
  return 1;
}

int CEffectOnce::IsPicturePrint(CLayerRecord& record, int32_t layer) {
  const int64_t first = record.area[1];
  const int64_t frame = record.frame;
  // The end is exclusive: words 5 and 3 cover frames 5, 6 and 7.
  if (first <= frame && frame < first + record.area[2]) return 1;
  return Flag(layer) == 0 ? 1 : 0;
}

void CEffectOnce::Print(CLayerRecord&, int32_t layer) { Flag(layer) = 1; }

void CEffectOnce::Restore(CLayerRecord& record, int32_t layer) {
  StartRecord(record, kNumber, record.area[0]);
  // The flag lives outside the record, so it is cleared to have the picture put again.
  Flag(layer) = 0;
}

}  // namespace tsumugi
