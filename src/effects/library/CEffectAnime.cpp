/*
 * Steps through the pictures of neighbouring layers, one cell at a time, and draws one per Print.
 * Start fills the record's words, Calcu may wrap the frame counter, and Print turns that counter
 * into a layer number. Nothing is kept outside the record, so the frame and the words alone choose
 * the cell.
 */
#include "effects/library/CEffectAnime.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace layerfx;

int CEffectAnime::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  w[1] = std::max(Param(count, params, 1, 4), 1);
  w[2] = std::max(Param(count, params, 2, 1), 1);
  p(3, 0);
  p(4, 12);
  p(5, 0);
  p(6, 100);
  // Must follow word 6, whose value is the default here: with neither given, the opacity stays
  // level.
  p(7, w[6]);
  p(8, 0);
  p(9, 10);
  for (int k = 10; k <= 16; ++k) p(k, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectAnime::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectAnime::Calcu(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  if (w[10] == 0) return;
  // The product is taken in 64 bits, and a restored record with zero words still gives a divisor
  // of 1. With 4 cells of 3 frames, frame 12 becomes 0, which also restarts the opacity curve.
  const int64_t loop = std::max<int64_t>(int64_t{w[1]} * w[2], 1);
  record.frame = static_cast<int32_t>(record.frame % loop);
}

void CEffectAnime::Print(CLayerRecord& record, int32_t) {
  if (!owner) return;
  const int32_t* w = record.area;
  // A record put back from a save holds whatever it held: cells and steps below 1 count as 1.
  const int64_t cells = std::max(w[1], 1), step = std::max(w[2], 1);
  // With 4 cells of 3 frames, frame 20 gives cell 6: looping shows cell 2, otherwise the last
  // cell, 3, stays.
  int64_t c = record.frame / step;
  c = w[3] ? c % cells : std::min(c, cells - 1);
  // Layers stop at 15, so from first layer 12 a cell 5 still shows layer 15.
  const int32_t n = static_cast<int32_t>(std::clamp<int64_t>(int64_t{w[4]} + c, 0, 15));
  CPicture* pic = owner->pictures[n];
  if (!IsDrawable(pic, EPictureKind::kAny)) return;
  const SLayerRect& d = owner->records[n].currentDest;
  if (w[4] == 0) {
    pic->Put(d.x, d.y, 0, 0, d.w, d.h, 0);
  } else if (w[4] == 1) {
    pic->Put(d.x, d.y, 0, 0, d.w, d.h, 1);
  } else {
    pic->TransMaskPut(d.x, d.y, 0, 0, d.w, d.h, GetCurveValue(record.frame, record.total, w[7], w[6], w[9], w[8]));
  }
}

}  // namespace tsumugi
