#include "effects/library/CEffectClipZoomIn.h"

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace screenfx;

int CEffectClipZoomIn::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = ParamAt(count, params, 0, 20);
  StartZoomRectangle(w, count, params);
  const int32_t cx = SaturateInt32(int64_t{w[1]} + w[3] / 2), cy = SaturateInt32(int64_t{w[2]} + w[4] / 2);
  // Words 1-4 are already set; their entries keep them.
  const SDefault defaults[33] = {
      Same(0),  Same(1),  Same(2),  Same(3),  Same(4),  {0},      {0},      {100},    {0},      {cx},     {cy},
      {-60},    {-40},    {0},      Same(9),  Same(10), Same(11), Same(12), {0},      {0},      {0},      {100},
      {255},    {255},    {255},    Same(21), {0},      {0},      Same(22), Same(23), Same(24), Same(26), Same(27)};
  ApplyDefaults(w, count, params, defaults, 33);
  // The rectangle keeps its start-time limits even when given.
  StartZoomRectangle(w, count, params);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectClipZoomIn::End(CLayerRecord&, int32_t) { return 1; }
int CEffectClipZoomIn::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectClipZoomIn::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::k32);
  if (!p || p->width < ScreenW() || p->height < ScreenH() || !owner->scratch) return;
  if (owner->scratchSize < 2 * ScreenH()) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int32_t g = GetCurveValue(f, t, Times100(w[8]), Times100(w[7]), w[6], w[5]);
  const int32_t h = GetCurveValue(f, t, 0, 10000, w[19], w[18]);
  int32_t bx = Lerp(w[14], w[9], h, 10000), by = Lerp(w[15], w[10], h, 10000);
  int32_t dx = Lerp(w[16], w[11], h, 10000), dy = Lerp(w[17], w[12], h, 10000);
  if (w[13] == 1) {
    bx = w[9];
    by = w[10];
    dx = w[11];
    dy = w[12];
  }
  const int band = w[13] != 0;
  int32_t* spans = owner->scratch;
  CutSpans(spans, bx, by, dx, dy, band);
  SZoomWindow z;
  if (ZoomWindow(g, w[1], w[2], w[3], w[4], &z)) {
    for (int32_t y = 0; y < ScreenH(); ++y) {
      if (spans[2 * y + 1] > 0) DrawZoomedRow(*p, z, y, spans[2 * y], spans[2 * y] + spans[2 * y + 1]);
    }
  }
  if (w[20] > 0) {
    const int32_t r = GetCurveValue(f, t, w[28], w[22], w[32], w[31]);
    const int32_t gr = GetCurveValue(f, t, w[29], w[23], w[32], w[31]);
    const int32_t b = GetCurveValue(f, t, w[30], w[24], w[32], w[31]);
    const int32_t opacity = GetCurveValue(f, t, w[25], w[21], w[27], w[26]);
    CutEdge(bx, by, dx, dy, band, w[20], Clamp32(r, 0, 255), Clamp32(gr, 0, 255), Clamp32(b, 0, 255),
            Clamp32(opacity, 0, 100));
  }
}

}  // namespace tsumugi
