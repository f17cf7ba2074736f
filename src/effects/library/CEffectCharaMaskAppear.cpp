/*
 * Fades a picture in over the screen, each colour channel of a pixel at the moment set by the same
 * channel of a second picture. Start stores the settings as words in the record's area, and Print
 * turns the record's frame into a threshold and mixes the clipped region straight into the screen
 * pixels. End moves the frame to the end, so that a later Print works with the final percent.
 */
#include "effects/library/CEffectCharaMaskAppear.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaMaskAppear::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  // The threshold layer has no default, so a request without word 1 is refused before the record
  // is touched.
  if (count < 2 || !params) return 0;
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = params[1];
  w[2] = Param(count, params, 2, 1);
  w[3] = Param(count, params, 3, 0);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 100);
  w[7] = Param(count, params, 7, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaMaskAppear::End(CLayerRecord& record, int32_t) {
  record.frame = record.total;
  return 1;
}

int CEffectCharaMaskAppear::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaMaskAppear::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  if (w[1] == -1) return;
  CPicture* g = owner ? owner->pictures[std::clamp(w[1], 0, CAllEffect::kLayerCount - 1)] : nullptr;
  // The threshold picture is read at screen coordinates, not at the layer's, so one smaller than
  // the screen would be read out of bounds.
  if (!IsDrawable(g, EPictureKind::k32) || g->width < ScreenPixels.width || g->height < ScreenPixels.height) return;
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32Masked);
  SRegion r;
  if (!p || !ClipRegion(*p, record, &r)) return;

  // The threshold runs from -256 S to 256 as the percent goes from 0 to 100;
  // the limits keep every product within 64 bits.
  const int64_t percent = std::clamp(GetCurveValue(record.frame, std::max(record.total, 1), w[7], w[6], w[4], w[3]),
                                     -(1 << 24), 1 << 24);
  const int64_t soft = std::clamp(w[2], -(1 << 24), 1 << 24);
  const int64_t span = (soft + 1) * 256;
  // With softness 4 at 50 percent the span is 1280 and the threshold 640 - 1024 = -384: grey 96
  // gives 0 and stays hidden, grey 160 gives 256 and is fully in, so bright greys appear first. A
  // negative softness can turn the span negative, hence the ordered limits.
  const int64_t threshold = std::clamp(span * percent / 100, std::min<int64_t>(0, span), std::max<int64_t>(0, span)) -
                            soft * 256;
  const bool invert = w[5] != 0;
  for (int32_t j = 0; j < r.h; ++j) {
    const int64_t y = r.y + j;
    uint32_t* d = ScreenPixels.pixels + y * ScreenPixels.width;
    const uint32_t* gRow = g->Pixels32() + y * g->width;
    const int64_t at = int64_t{r.srcY + j} * p->width + r.srcX;
    const uint32_t* s = p->Pixels32() + at;
    const uint8_t* m = p->mask + at;
    for (int32_t i = 0; i < r.w; ++i) {
      const int64_t mask = m[i];
      if (mask == 0) continue;
      const int64_t x = r.x + i;
      const auto mix = [&](int shift) {
        int64_t level = Channel(gRow[x], shift);
        if (invert) level = 255 - level;
        const int64_t alpha = (std::clamp<int64_t>(level * soft + threshold, 0, 255) * mask) >> 8;
        return static_cast<int32_t>((Channel(d[x], shift) * (256 - alpha) + Channel(s[i], shift) * alpha) >> 8);
      };
      d[x] = WithChannels(d[x], mix(16), mix(8), mix(0));
    }
  }
}

}  // namespace tsumugi
