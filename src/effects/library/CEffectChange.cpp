#include "effects/library/CEffectChange.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace layerfx;

namespace {

constexpr int32_t kSecondLayer = 1;
// The second layer as started: word 1 may be overwritten by a weight at the end.
constexpr int32_t kStartedLayer = 8;

struct SWeights {
  int32_t first;
  int32_t second;
};

SWeights Weights(const CLayerRecord& record, int32_t frame) {
  const int32_t* w = record.area;
  const int64_t opacity = GetCurveValue(frame, record.total, w[3], w[2], w[7], w[6]);
  const int64_t share = GetCurveValue(frame, record.total, 100, 0, w[5], w[4]);
  return {static_cast<int32_t>(std::clamp<int64_t>(share * opacity / 100, 0, 100)),
          static_cast<int32_t>(std::clamp<int64_t>((100 - share) * opacity / 100, 0, 100))};
}

}  // namespace

int CEffectChange::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  if (count < 2 || !params) return 0;
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = params[1];
  w[2] = Param(count, params, 2, 100);
  w[3] = Param(count, params, 3, w[2]);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 0);
  // The opacity curve's words are read only as far as the script gave them.
  w[6] = Param(count, params, 6, 0);
  w[7] = Param(count, params, 7, 0);
  w[kStartedLayer] = w[kSecondLayer];
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectChange::End(CLayerRecord& record, int32_t) {
  record.frame = record.total;
  const SWeights k = Weights(record, record.frame);
  if (k.first != 0 && k.second != 0) return 0;
  // One picture left at a partial weight: the weight is kept in word 1. The
  // layer goes on drawing the same final cross-fade from the layer it started
  // with, so the weight is never taken for a layer number.
  const int32_t left = k.first != 0 ? k.first : k.second;
  if ((k.first != 0) != (k.second != 0) && left < 100) record.area[kSecondLayer] = left;
  return 1;
}

int CEffectChange::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectChange::Print(CLayerRecord& record, int32_t layer) {
  CPicture* a = LayerPicture(owner, record, layer, EPictureKind::kAny);
  const int32_t second = record.area[kStartedLayer];
  if (!a || second < 0 || second >= CAllEffect::kLayerCount) return;
  if (owner->records[second].picture == -1) return;
  CPicture* b = owner->pictures[second];
  if (!IsDrawable(b, EPictureKind::kMasked)) return;
  if (a->width != b->width || a->height != b->height) return;
  const SWeights k = Weights(record, record.frame);
  a->ChangeTransPut(record.currentDest.x, record.currentDest.y, record.currentSource.x, record.currentSource.y,
                    record.currentDest.w, record.currentDest.h, k.first, k.second, b, record.currentSource.x,
                    record.currentSource.y);
}

}  // namespace tsumugi
