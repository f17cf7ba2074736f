/*
 * Draws a masked picture cut by a moving line or band, then the edge of the cut on top of it.
 * Start fills the 35 words and starts the record. Print works out the cut, opacity and tint afresh
 * from those words and the record's frame. It has CutSpans write the visible columns of the screen
 * rows into the owner's scratch buffer, then blends the picture inside them.
 */
#include "effects/library/CEffectTaClip.h"

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace screenfx;

int CEffectTaClip::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[35] = {
      {20},     {400},    {300},    {-60},    {-40},    {0},      {100},    Same(6),  {0},      {0},      {0},      {0},
      {0},      {255},    {255},    {255},    {0},      {100},    {255},    {255},    {255},    Same(17), {0},      {0},
      Same(18), Same(19), Same(20), {0},      {0},      Same(1),  Same(2),  Same(3),  Same(4),  {0},      {0}};
  ApplyDefaults(record.area, count, params, kDefaults, 35);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectTaClip::End(CLayerRecord&, int32_t) { return 1; }
// Print puts the picture itself; a plain put by the layer would also show the part that is cut
// away.
int CEffectTaClip::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectTaClip::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::k32Masked);
  // The buffer holds two values for a screen row, first column and width, so 600 rows need 1200
  // entries.
  if (!p || !owner->scratch || owner->scratchSize < 2 * ScreenH()) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int32_t h = GetCurveValue(f, t, 0, 10000, w[34], w[33]);
  const int32_t dx = Lerp(w[31], w[3], h, 10000), dy = Lerp(w[32], w[4], h, 10000);
  const int32_t bx = Lerp(w[29], w[1], h, 10000), by = Lerp(w[30], w[2], h, 10000);
  const int band = w[5] != 0;
  int32_t* spans = owner->scratch;
  CutSpans(spans, bx, by, dx, dy, band);

  const int32_t a = Clamp32(GetCurveValue(f, t, Times100(w[7]), Times100(w[6]), w[9], w[8]), 0, 10000);
  const int32_t weight = a * 255 / 10000;
  const bool tint = w[10] != 0;
  const int32_t tv = tint ? Clamp32(GetCurveValue(f, t, 0, 255, w[11], w[12]), 0, 255) : 255;
  const int32_t kr = Clamp32(w[13], 0, 255) * (255 - tv) / 255, kg = Clamp32(w[14], 0, 255) * (255 - tv) / 255,
                kb = Clamp32(w[15], 0, 255) * (255 - tv) / 255;
  layerfx::SRegion r;
  if (weight > 0 && layerfx::ClipRegion(*p, record, &r)) {
    for (int32_t row = 0; row < r.h; ++row) {
      const int32_t y = r.y + row;
      // ClipRegion has kept y on the screen, so it is a valid index into spans.
      const int32_t x0 = std::max(r.x, spans[2 * y]), x1 = std::min(r.x + r.w, spans[2 * y] + spans[2 * y + 1]);
      if (x0 >= x1) continue;
      uint32_t* d = ScreenRow(y);
      // r.x is taken off so that s and m are indexed by screen column: with r.x 100 and srcX 0, x
      // 100 reads picture column 0.
      const int64_t at = int64_t{r.srcY + row} * p->width + r.srcX - r.x;
      const uint32_t* s = p->Pixels32() + at;
      const uint8_t* m = p->mask + at;
      for (int32_t x = x0; x < x1; ++x) {
        if (m[x] == 0) continue;
        // The 1 added to the mask lets a full mask pass the weight unchanged: 127 * 256 >> 8 =
        // 127.
        const int32_t q = (weight * (m[x] + 1)) >> 8;
        uint32_t src = s[x];
        if (tint) {
          src = layerfx::WithChannels(src, layerfx::Channel(src, 16) * tv / 256 + kr,
                                      layerfx::Channel(src, 8) * tv / 256 + kg,
                                      layerfx::Channel(src, 0) * tv / 256 + kb);
        }
        d[x] = layerfx::PerChannel(src, d[x], [q](int32_t sc, int32_t dc) { return (q * sc + (256 - q) * dc) >> 8; });
      }
    }
  }
  // The edge does not depend on weight or on the clipped region, so it is drawn even when the
  // picture is fully transparent.
  if (w[16] > 0) {
    const int32_t er = GetCurveValue(f, t, w[24], w[18], w[28], w[27]);
    const int32_t eg = GetCurveValue(f, t, w[25], w[19], w[28], w[27]);
    const int32_t eb = GetCurveValue(f, t, w[26], w[20], w[28], w[27]);
    const int32_t opacity = GetCurveValue(f, t, w[21], w[17], w[23], w[22]);
    CutEdge(bx, by, dx, dy, band, w[16], Clamp32(er, 0, 255), Clamp32(eg, 0, 255), Clamp32(eb, 0, 255),
            Clamp32(opacity, 0, 100));
  }
}

}  // namespace tsumugi
