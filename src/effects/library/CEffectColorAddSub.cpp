/*
 * Draws a picture with a colour added to it, the colour running from the start words to the end
 * words. AddedColour works out the colour at the record's frame, and Print renews or drops the
 * layer's remembered key before handing that colour to ColorAddPut. DrawsAsBefore builds the same
 * key without drawing and compares it with the remembered one.
 */
#include "effects/library/CEffectColorAddSub.h"

#include "effects/FilterParams.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace layerfx;

int CEffectColorAddSub::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  StoreDurationColour(w, count, params, 0);
  // The start colour falls back to the end colour, so with only words 1-3 given it stays constant.
  // The loop reads those words, so they must be stored first.
  for (int32_t k = 4; k <= 6; ++k) w[k] = Param(count, params, k, w[k - 3]);
  w[7] = Param(count, params, 7, 1);
  w[8] = Param(count, params, 8, 0);
  w[9] = Param(count, params, 9, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectColorAddSub::End(CLayerRecord&, int32_t) { return 1; }

namespace {

struct SColour {
  int32_t red, green, blue;
};

// The colour added at the record's frame.
SColour AddedColour(const CLayerRecord& record) {
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int32_t red = GetCurveValue(f, t, w[4], w[1], w[9], w[8]);
  const int32_t green = GetCurveValue(f, t, w[5], w[2], w[9], w[8]);
  const int32_t blue = GetCurveValue(f, t, w[6], w[3], w[9], w[8]);
  return {red, green, blue};
}

std::vector<int64_t> DrawingKey(const CPicture& p, const CLayerRecord& record, const SColour& c) {
  // Word 7 counts only as on or off, just as in Print, so 1 and 5 give the same key.
  return ShownKey(p, record, {c.red, c.green, c.blue, record.area[7] != 0 ? 1 : 0});
}

}  // namespace

int CEffectColorAddSub::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  // The curve is tested before AddedColour runs, because evaluating a random curve here would use
  // up numbers meant for the drawing.
  if (!p || CurveIsRandom(record.area[8])) return 0;
  return drawn_.Same(layer, DrawingKey(*p, record, AddedColour(record)), ShownRead(*p, record)) ? 1 : 0;
}

void CEffectColorAddSub::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32);
  if (!p) return;
  const int32_t* w = record.area;
  const auto [red, green, blue] = AddedColour(record);
  // A random colour cannot be foreseen, so the older key is dropped and cannot match by chance
  // later.
  if (CurveIsRandom(w[8])) {
    drawn_.Forget(layer);
  } else {
    drawn_.Drawn(layer, DrawingKey(*p, record, {red, green, blue}), ShownRead(*p, record));
  }
  p->ColorAddPut(record.currentDest.x, record.currentDest.y, record.currentSource.x, record.currentSource.y,
                 record.currentDest.w, record.currentDest.h, w[7] != 0 ? 1 : 0, red, green, blue, 100);
}

}  // namespace tsumugi
