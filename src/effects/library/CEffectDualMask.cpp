/*
 * Blends the layer's picture onto the screen where it overlaps a second layer's picture, with both
 * masks multiplied into the opacity. Start fills the words and Print does the rest: it finds the
 * common rectangle of the two pictures, works out strength and tint once per frame, then mixes
 * pixel by pixel. The second picture gives only its mask and position; its colours are not used.
 */
#include "effects/library/CEffectDualMask.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectDualMask::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 13);
  w[2] = Param(count, params, 2, 100);
  // Read after word 2, which is its default, so an omitted start strength gives a constant one.
  w[3] = Param(count, params, 3, w[2]);
  for (int32_t k = 4; k <= 8; ++k) w[k] = Param(count, params, k, 0);
  for (int32_t k = 9; k <= 11; ++k) w[k] = Param(count, params, k, 255);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectDualMask::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectDualMask::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  const int32_t other = w[1];
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32Masked);
  // The layer number comes from the parameters, so it is checked before it indexes the owner's
  // pictures and records.
  if (!p || other < 0 || other >= CAllEffect::kLayerCount) return;
  CPicture* q = owner->pictures[other];
  if (!IsDrawable(q, EPictureKind::k32Masked)) return;
  // Each picture whole at its layer's position, clipped; then the common part.
  const SLayerRect& od = owner->records[other].currentDest;
  SRegion a, b;
  if (!ClipRequest(*p, {record.currentDest.x, record.currentDest.y, 0, 0, p->width, p->height}, &a)) return;
  if (!ClipRequest(*q, {od.x, od.y, 0, 0, q->width, q->height}, &b)) return;
  const int32_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int32_t right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
  if (left >= right || top >= bottom) return;

  const int32_t f = record.frame, t = record.total;
  // Percentages run through the curve in hundredths for finer steps, then scale to 0..256: 50 %
  // becomes 5000 and then 128.
  const int64_t weight =
      std::clamp<int64_t>(int64_t{GetCurveValue(f, t, SaturateInt32(int64_t{w[3]} * 100),
                                                SaturateInt32(int64_t{w[2]} * 100), w[5], w[4])} *
                              256 / 10000,
                          0, 256);
  const bool tinted = w[6] != 0;
  const int32_t tint = tinted ? std::clamp(GetCurveValue(f, t, 0, 255, w[8], w[7]), 0, 255) : 255;
  const int32_t k[3] = {std::clamp(w[9], 0, 255), std::clamp(w[10], 0, 255), std::clamp(w[11], 0, 255)};
  // Tint 0 gives the pure tint colour and 255 gives the picture's own channel, up to rounding, so
  // a tinted picture starts as a flat colour and gains its own colours.
  const auto tone = [&](int32_t s, int32_t c) { return tinted ? s * tint / 256 + k[c] * (255 - tint) / 255 : s; };

  for (int32_t y = top; y < bottom; ++y) {
    uint32_t* d = ScreenPixels.pixels + int64_t{y} * ScreenPixels.width;
    // The region's left edge is already subtracted, so adding the screen column x gives the
    // picture index directly.
    const int64_t atA = int64_t{a.srcY + (y - a.y)} * p->width + (a.srcX - a.x);
    const int64_t atB = int64_t{b.srcY + (y - b.y)} * q->width + (b.srcX - b.x);
    for (int32_t x = left; x < right; ++x) {
      const uint32_t m1 = p->mask[atA + x], m2 = q->mask[atB + x];
      if (m1 == 0 || m2 == 0) continue;
      // The +1 lets a full second mask pass the first unchanged: 255 and 255 give 255, while 128
      // and 127 give 64.
      const int64_t alpha = (weight * ((m1 * (m2 + 1)) >> 8)) >> 8;
      const uint32_t s = p->Pixels32()[atA + x];
      const int32_t rgb[3] = {tone(Channel(s, 16), 0), tone(Channel(s, 8), 1), tone(Channel(s, 0), 2)};
      const auto mix = [&](int32_t sc, int shift) {
        return static_cast<int32_t>((alpha * sc + (256 - alpha) * Channel(d[x], shift)) >> 8);
      };
      d[x] = WithChannels(d[x], mix(rgb[0], 16), mix(rgb[1], 8), mix(rgb[2], 0));
    }
  }
}

}  // namespace tsumugi
