#include "effects/library/CEffectBGZoomIn.h"

#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace screenfx;

int CEffectBGZoomIn::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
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

int CEffectBGZoomIn::End(CLayerRecord&, int32_t) { return 1; }
int CEffectBGZoomIn::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectBGZoomIn::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::k32);
  if (!p || p->width != ScreenW() || p->height != ScreenH()) return;
  const int32_t* w = record.area;
  const int32_t g = GetCurveValue(record.frame, record.total, Times100(w[8]), Times100(w[7]), w[6], w[5]);
  SZoomWindow z;
  if (!ZoomWindow(g, w[1], w[2], w[3], w[4], &z)) return;
  for (int32_t y = 0; y < ScreenH(); ++y) DrawZoomedRow(*p, z, y, 0, ScreenW());
}

}  // namespace tsumugi
