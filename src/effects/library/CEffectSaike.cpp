/*
 * Recolours the layer's picture while drawing it: each channel is multiplied by a factor and moved
 * by an offset, and wraps around past 255 instead of stopping there. Start stores an end and a
 * start value for each factor and offset, and Print takes the values for the frame once and
 * applies them to the pixels of the clipped region. The mask then decides how much of the result
 * covers the screen.
 */
#include "effects/library/CEffectSaike.h"

#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectSaike::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 0);
  for (int32_t k = 3; k <= 5; ++k) w[k] = Param(count, params, k, 200);
  // Each start value copies its end value by default, so the end words must be set first. The
  // order of these loops matters for that reason.
  for (int32_t k = 6; k <= 8; ++k) w[k] = Param(count, params, k, w[k - 3]);
  for (int32_t k = 9; k <= 11; ++k) w[k] = Param(count, params, k, 0);
  for (int32_t k = 12; k <= 14; ++k) w[k] = Param(count, params, k, w[k - 3]);
  // The offsets have curve settings of their own, which follow those of the factors unless given.
  w[15] = Param(count, params, 15, w[1]);
  w[16] = Param(count, params, 16, w[2]);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectSaike::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectSaike::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32Masked);
  SRegion r;
  if (!p || !ClipRegion(*p, record, &r)) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  // Factors in 1/256 and offsets, both wrapping: a factor keeps 16 bits, an offset 8.
  uint32_t factor[3], offset[3];
  for (int32_t c = 0; c < 3; ++c) {
    factor[c] = static_cast<uint16_t>(GetCurveValue(f, t, Times256(w[6 + c]), Times256(w[3 + c]), w[2], w[1]) / 100);
    // The mask turns a negative offset into its wrapping equal: -16 becomes 240, which lowers the
    // channel by 16 modulo 256.
    offset[c] = static_cast<uint32_t>(GetCurveValue(f, t, w[12 + c], w[9 + c], w[16], w[15])) & 0xFF;
  }
  // With factor 512, twice the value, 100 becomes 200, while 200 gives 102400, cut to 36864 and
  // shifted to 144, which is 400 - 256.
  const auto wrap = [&](uint32_t s, int32_t c) { return ((((s * factor[c]) & 0xFFFF) >> 8) + offset[c]) & 0xFF; };
  ForEachMaskedPixel(*p, r, [&](uint32_t s, uint32_t a, uint32_t& d, int32_t, int32_t) {
    const uint32_t v[3] = {wrap((s >> 16) & 0xFF, 0), wrap((s >> 8) & 0xFF, 1), wrap(s & 0xFF, 2)};
    if (a == 255) {
      d = WithChannels(d, v[0], v[1], v[2]);
      return;
    }
    const auto mix = [&](uint32_t value, int shift) {
      // The weights a + 1 and 255 - a add up to 256, so the result can't pass 255: a = 127 mixes
      // both halves equally.
      return static_cast<int32_t>((value * (a + 1) + ((d >> shift) & 0xFF) * (255 - a)) >> 8);
    };
    d = WithChannels(d, mix(v[0], 16), mix(v[1], 8), mix(v[2], 0));
  });
}

}  // namespace tsumugi
