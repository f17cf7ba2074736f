/*
 * Shows a zoomed part of a picture only inside a cut across the screen, with an optional coloured
 * edge on top. Drawing works out what is visible at the record's frame as one SCutDraw. Print and
 * DrawsAsBefore both start from it and turn it into a key with DrawingKey, so what is compared is
 * what is drawn. Print borrows the owner's scratch memory for the spans of the rows.
 */
#include "effects/library/CEffectClipZoomIn.h"

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace screenfx;

int CEffectClipZoomIn::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  w[0] = ParamAt(count, params, 0, 20);
  // This must come before cx and cy, which take the default cut position from the middle of the
  // limited rectangle: 100, 50, 320, 240 gives 260, 170.
  StartZoomRectangle(w, count, params);
  const int32_t cx = SaturateInt32(int64_t{w[1]} + w[3] / 2), cy = SaturateInt32(int64_t{w[2]} + w[4] / 2);
  // Words 1-4 are already set; their entries keep them.
  const SDefault defaults[33] = {
      Same(0),  Same(1),  Same(2),  Same(3),  Same(4),  {0},      {0},      {100},    {0},      {cx},     {cy},
      {-60},    {-40},    {0},      Same(9),  Same(10), Same(11), Same(12), {0},      {0},      {0},      {100},
      {255},    {255},    {255},    Same(21), {0},      {0},      Same(22), Same(23), Same(24), Same(26), Same(27)};
  // A Same entry takes its default from the named word. When the start words 14-17, 25 and 28-30
  // are left out they equal the end words, so the cut stands still and the edge keeps its colour
  // and opacity.
  ApplyDefaults(w, count, params, defaults, 33);
  // The rectangle keeps its start-time limits even when given.
  StartZoomRectangle(w, count, params);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectClipZoomIn::End(CLayerRecord&, int32_t) { return 1; }
namespace {

// The drawing at the record's frame: the zoomed picture (null when no window
// is left) seen through the cut, and the cut's edge.
struct SCutDraw {
  bool draws = false;  // false: nothing at all is drawn
  const CPicture* picture = nullptr;
  SZoomWindow z{};
  int32_t bx = 0, by = 0, dx = 0, dy = 0;
  int band = 0;
  int32_t edge = 0, red = 0, green = 0, blue = 0, opacity = 0;
};

SCutDraw Drawing(CAllEffect* owner, const CLayerRecord& record, int32_t layer) {
  SCutDraw d;
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::k32);
  if (!p || p->width < ScreenW() || p->height < ScreenH() || !owner->scratch || !ScreenPixels.pixels) return d;
  // Print keeps two numbers for each screen row here, the first column and the length.
  if (owner->scratchSize < 2 * ScreenH()) return d;
  d.draws = true;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  // The zoom runs in hundredths of a percent, and the cut's progress below from 0 to 10000, to
  // give the integer curves fine steps.
  const int32_t g = GetCurveValue(f, t, Times100(w[8]), Times100(w[7]), w[6], w[5]);
  const int32_t h = GetCurveValue(f, t, 0, 10000, w[19], w[18]);
  d.bx = Lerp(w[14], w[9], h, 10000);
  d.by = Lerp(w[15], w[10], h, 10000);
  d.dx = Lerp(w[16], w[11], h, 10000);
  d.dy = Lerp(w[17], w[12], h, 10000);
  // Word 13 at 1 holds a band at its end position; 0 moves a cut without a band, and other values
  // move a band.
  if (w[13] == 1) {
    d.bx = w[9];
    d.by = w[10];
    d.dx = w[11];
    d.dy = w[12];
  }
  d.band = w[13] != 0;
  // With no window left the picture stays null, but the drawing goes on because the edge may still
  // show.
  if (ZoomWindow(g, w[1], w[2], w[3], w[4], &d.z)) d.picture = p;
  if (w[20] > 0) {
    d.edge = w[20];
    d.red = Clamp32(GetCurveValue(f, t, w[28], w[22], w[32], w[31]), 0, 255);
    d.green = Clamp32(GetCurveValue(f, t, w[29], w[23], w[32], w[31]), 0, 255);
    d.blue = Clamp32(GetCurveValue(f, t, w[30], w[24], w[32], w[31]), 0, 255);
    d.opacity = Clamp32(GetCurveValue(f, t, w[25], w[21], w[27], w[26]), 0, 100);
  }
  return d;
}

std::vector<int64_t> DrawingKey(const SCutDraw& d) {
  // Drawing nothing has a key of its own; the other keys hold at least seven numbers and cannot
  // equal it.
  if (!d.draws) return {0};
  std::vector<int64_t> key = ZoomKey(d.picture, d.z);
  key.insert(key.end(), {ScreenW(), ScreenH(), d.bx, d.by, d.dx, d.dy, d.band});
  // An edge of no opacity draws nothing.
  if (d.opacity > 0) key.insert(key.end(), {d.edge, d.red, d.green, d.blue, d.opacity});
  return key;
}

// A curve with a random factor among those that reach the drawing: its
// drawing cannot be known before it is made.
bool DrawsRandomly(const int32_t* w) {
  return CurveIsRandom(w[5]) || (w[13] != 1 && CurveIsRandom(w[18])) ||
         (w[20] > 0 && (CurveIsRandom(w[26]) || CurveIsRandom(w[31])));
}

}  // namespace

int CEffectClipZoomIn::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  // This is asked before Drawing, which would evaluate the random curve and use up a random
  // number.
  if (DrawsRandomly(record.area)) return 0;
  const SCutDraw d = Drawing(owner, record, layer);
  return drawn_.Same(layer, DrawingKey(d), ZoomRead(d.picture, d.z)) ? 1 : 0;
}

void CEffectClipZoomIn::Print(CLayerRecord& record, int32_t layer) {
  const SCutDraw d = Drawing(owner, record, layer);
  // Recorded before the return below, so that an empty drawing is remembered as well.
  drawn_.Drawn(layer, !DrawsRandomly(record.area), DrawingKey(d), ZoomRead(d.picture, d.z));
  if (!d.draws) return;
  int32_t* spans = owner->scratch;
  CutSpans(spans, d.bx, d.by, d.dx, d.dy, d.band);
  if (d.picture) {
    for (int32_t y = 0; y < ScreenH(); ++y) {
      if (spans[2 * y + 1] > 0) DrawZoomedRow(*d.picture, d.z, y, spans[2 * y], spans[2 * y] + spans[2 * y + 1]);
    }
  }
  // The edge comes after the rows, so that it lies over the zoomed picture.
  if (d.edge > 0) CutEdge(d.bx, d.by, d.dx, d.dy, d.band, d.edge, d.red, d.green, d.blue, d.opacity);
}

}  // namespace tsumugi
