/*
 * Draws a zoomed window of a screen-sized picture over the whole screen. Print and DrawsAsBefore
 * get picture and window from the same helper and build the same key from them; Print records it
 * in drawn_, and DrawsAsBefore compares against that record. Start clears the layer's record so
 * that a new run is not taken for the last drawing.
 */
#include "effects/library/CEffectBGZoomIn.h"

#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace screenfx;

int CEffectBGZoomIn::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  StartZoomRectangle(w, count, params);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 0);
  w[7] = Param(count, params, 7, 100);
  w[8] = Param(count, params, 8, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

// Leaves the record as it is.
int CEffectBGZoomIn::End(CLayerRecord&, int32_t) { return 1; }
namespace {

// The picture the drawing at the record's frame zooms and its window; null
// when it draws nothing.
const CPicture* Zoomed(CAllEffect* owner, const CLayerRecord& record, int32_t layer, SZoomWindow* z) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::k32);
  // The size must match exactly, as Print fills every screen row from this picture.
  if (!p || p->width != ScreenW() || p->height != ScreenH() || !ScreenPixels.pixels) return nullptr;
  const int32_t* w = record.area;
  const int32_t g = GetCurveValue(record.frame, record.total, Times100(w[8]), Times100(w[7]), w[6], w[5]);
  return ZoomWindow(g, w[1], w[2], w[3], w[4], z) ? p : nullptr;
}

}  // namespace

int CEffectBGZoomIn::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  // A curve with a random factor is not asked: that would draw a random number.
  if (CurveIsRandom(record.area[5])) return 0;
  SZoomWindow z{};
  const CPicture* p = Zoomed(owner, record, layer, &z);
  return drawn_.Same(layer, ZoomKey(p, z), ZoomRead(p, z)) ? 1 : 0;
}

void CEffectBGZoomIn::Print(CLayerRecord& record, int32_t layer) {
  SZoomWindow z{};
  const CPicture* p = Zoomed(owner, record, layer, &z);
  // Recorded before the null check, so a frame that draws nothing replaces the earlier record too.
  // The flag marks whether the curve is free of randomness.
  drawn_.Drawn(layer, !CurveIsRandom(record.area[5]), ZoomKey(p, z), ZoomRead(p, z));
  if (!p) return;
  for (int32_t y = 0; y < ScreenH(); ++y) DrawZoomedRow(*p, z, y, 0, ScreenW());
}

}  // namespace tsumugi
