/*
 * Draws a layer's picture at an opacity that follows a curve, optionally cut to a moving clip
 * rectangle and optionally with a colour added. Start fills the record's words, and Print works
 * the current values out of them again for the record's frame. DrawingKey collects those same
 * values, so Print can leave a note in drawn_ and DrawsAsBefore can tell whether drawing now would
 * repeat it. Curves with a random factor stay out of this exchange, because asking them twice need
 * not give the same value.
 */
#include "effects/library/CEffectCTrans.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCTrans::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 50);
  w[2] = Param(count, params, 2, 100);
  w[3] = Param(count, params, 3, 0);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 0);
  const int32_t screen[4] = {0, 0, owner ? owner->screenWidth : 0, owner ? owner->screenHeight : 0};
  for (int32_t k = 0; k < 4; ++k) w[6 + k] = Param(count, params, 6 + k, screen[k]);
  // The start rectangle falls back to the end one, so a clip given once stands still.
  for (int32_t k = 0; k < 4; ++k) w[10 + k] = Param(count, params, 10 + k, w[6 + k]);
  w[14] = Param(count, params, 14, 0);
  w[15] = Param(count, params, 15, 0);
  // Missing colours copy the previous channel: with word 15 at 40 and nothing after it, words 16
  // to 20 all become 40, a steady grey.
  w[16] = Param(count, params, 16, w[15]);
  w[17] = Param(count, params, 17, w[16]);
  for (int32_t k = 18; k <= 20; ++k) w[k] = Param(count, params, k, w[k - 3]);
  w[21] = Param(count, params, 21, 0);
  w[22] = Param(count, params, 22, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCTrans::End(CLayerRecord&, int32_t) { return 1; }

namespace {

bool DrawsRandomly(const int32_t* w) { return CurveIsRandom(w[3]) || (w[14] != 0 && CurveIsRandom(w[21])); }

// Every value the drawing at the record's frame is fixed by: the strength, the
// clip rectangle and the colour (asked only of curves without a random factor).
std::vector<int64_t> DrawingKey(const CPicture& p, const CLayerRecord& record) {
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  // The clip and colour switches are part of the key, so the values appended below cannot be
  // mistaken for each other, and the values of a part that is off do not count as a change. A new
  // value that Print draws by must be added here too.
  std::vector<int64_t> key = ShownKey(p, record, {std::clamp(GetCurveValue(f, t, w[2], w[1], w[4], w[3]), 0, 100),
                                                  p.hasMask ? 1 : 0, w[5], w[14]});
  if (w[5] != 0) {
    for (int32_t k = 0; k < 4; ++k) key.push_back(GetCurveValue(f, t, w[10 + k], w[6 + k], 0, 0));
  }
  if (w[14] != 0) {
    for (int32_t c = 0; c < 3; ++c) key.push_back(GetCurveValue(f, t, w[18 + c], w[15 + c], w[22], w[21]));
  }
  return key;
}

}  // namespace

int CEffectCTrans::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  if (!p || DrawsRandomly(record.area)) return 0;
  return drawn_.Same(layer, DrawingKey(*p, record), ShownRead(*p, record)) ? 1 : 0;
}

void CEffectCTrans::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  if (!p) return;
  // Noted before the clip can end the call, so a frame that draws nothing is remembered as well.
  if (DrawsRandomly(record.area)) {
    drawn_.Forget(layer);
  } else {
    drawn_.Drawn(layer, DrawingKey(*p, record), ShownRead(*p, record));
  }
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int32_t percent = std::clamp(GetCurveValue(f, t, w[2], w[1], w[4], w[3]), 0, 100);
  int64_t x = record.currentDest.x, y = record.currentDest.y, sx = record.currentSource.x,
          sy = record.currentSource.y, dw = record.currentDest.w, dh = record.currentDest.h;
  if (w[5] != 0) {
    const int64_t cx = GetCurveValue(f, t, w[10], w[6], 0, 0), cy = GetCurveValue(f, t, w[11], w[7], 0, 0);
    const int64_t cw = GetCurveValue(f, t, w[12], w[8], 0, 0), ch = GetCurveValue(f, t, w[13], w[9], 0, 0);
    if (cw < 1 || ch < 1) return;
    const int64_t left = std::max(x, cx), top = std::max(y, cy);
    const int64_t right = std::min(x + dw, cx + cw), bottom = std::min(y + dh, cy + ch);
    if (left >= right || top >= bottom) return;
    // The source start moves by what the clip cuts off: a picture at x 10, 100 wide, in a clip at
    // 30, 50 wide, starts 20 columns further in and keeps 50.
    sx += left - x;
    sy += top - y;
    x = left;
    y = top;
    dw = right - left;
    dh = bottom - top;
  }
  const auto n = [](int64_t v) { return SaturateInt32(v); };
  if (w[14] != 0) {
    const int32_t red = GetCurveValue(f, t, w[18], w[15], w[22], w[21]);
    const int32_t green = GetCurveValue(f, t, w[19], w[16], w[22], w[21]);
    const int32_t blue = GetCurveValue(f, t, w[20], w[17], w[22], w[21]);
    p->ColorAddPut(n(x), n(y), n(sx), n(sy), n(dw), n(dh), 1, red, green, blue, percent);
  } else if (p->hasMask) {
    p->TransMaskPut(n(x), n(y), n(sx), n(sy), n(dw), n(dh), percent);
  } else {
    p->TransPut0(n(x), n(y), n(sx), n(sy), n(dw), n(dh), percent);
  }
}

}  // namespace tsumugi
