/*
 * Adds a band of light to a picture while drawing it, the band moving with the record's frame.
 * Print first lays the band's colours into a table in the owner's scratch memory, indexed by
 * screen row, column or diagonal, and then looks up one entry for each masked pixel. The table is
 * rebuilt in every Print, so nothing in the scratch memory has to survive between calls.
 */
#include "effects/library/CEffectCharaMetal.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

int CEffectCharaMetal::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 64);
  w[3] = Param(count, params, 3, 25);
  w[4] = Param(count, params, 4, 0);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 255);
  // Green falls back to red and blue to green, so red alone gives a grey band; the words must be
  // filled in this order.
  w[7] = Param(count, params, 7, w[6]);
  w[8] = Param(count, params, 8, w[7]);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectCharaMetal::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCharaMetal::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32Masked);
  SRegion r;
  if (!p || !ClipRequestToScreen(*p, ShownRequest(record), &r)) return;
  const int32_t* w = record.area;
  const int64_t screenW = ScreenPixels.width, screenH = ScreenPixels.height;
  const int64_t band = w[2];
  const int32_t direction = w[1];
  // The extra band width lets the light start and finish outside the picture: going down 200 rows
  // with a band of 64, the position runs from 0 to 264, from just above the top to just below the
  // bottom.
  const int64_t sweep = band + (direction == 0 ? p->height : direction == 1 ? p->width : int64_t{p->width} + p->height);
  const int64_t position = GetCurveValue(record.frame, record.total, 0, SaturateInt32(sweep), w[5], w[4]);

  // The band's colours along the sweep. Pixels read only entries below
  // screen height + screen width, so the table stops there.
  const int64_t entries = screenW + screenH;
  if (!owner || owner->scratchSize < entries) return;
  uint32_t* table = reinterpret_cast<uint32_t*>(owner->scratch);
  std::fill(table, table + entries, 0u);
  const int64_t start = direction == 0   ? record.currentDest.y
                        : direction == 1 ? record.currentDest.x
                                         : int64_t{record.currentDest.x} + record.currentDest.y;
  // A band of 64 at 25 percent has edges of 16: for a colour of 255, entry 8 is 127, entry 48 is
  // 255 and entry 56 is 127. An edge that comes to 0 gives a hard band and must not reach the
  // divisions.
  const int64_t edge = int64_t{w[3]} * band / 100;
  const int32_t q[3] = {w[6], w[7], w[8]};
  const auto value = [&](int64_t i, int32_t c) -> uint32_t {
    int64_t v = q[c];
    if (edge != 0) {
      if (i < edge) {
        v = i * q[c] / edge;
      } else if (i >= band - edge) {
        v = (band - i) * q[c] / edge;
      }
    }
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255));
  };
  // Entry k = i + start + position - band for band pixel i.
  const int64_t shift = start + position - band;
  // These limits keep i + shift inside the table when the band hangs over either end; for a band
  // wholly outside, the loop does not run.
  const int64_t first = std::max<int64_t>(0, -shift), last = std::min<int64_t>(band, entries - shift);
  for (int64_t i = first; i < last; ++i) table[i + shift] = value(i, 0) << 16 | value(i, 1) << 8 | value(i, 2);

  ForEachMaskedPixel(*p, r, [&](uint32_t s, uint32_t a, uint32_t& out, int32_t i, int32_t j) {
    const int64_t row = r.y + j;
    const int64_t column = r.x + i;
    int64_t k = column;
    if (direction == 0) {
      k = row;
    } else if (direction == 2) {
      k = screenH + column - j;
    } else if (direction == 3) {
      k = column + j;
    }
    const uint32_t c = table[k];
    const uint32_t v =
        WithChannels(0, std::min(Channel(s, 16) + Channel(c, 16), 255), std::min(Channel(s, 8) + Channel(c, 8), 255),
                     std::min(Channel(s, 0) + Channel(c, 0), 255));
    // Opaque pixels are copied because the blend below would darken them: 255 * 255 >> 8 is 254.
    if (a == 255) {
      out = WithChannels(out, Channel(v, 16), Channel(v, 8), Channel(v, 0));
      return;
    }
    out = PerChannel(v, out, [a](int32_t vc, int32_t dc) {
      return static_cast<int32_t>(((vc * a) >> 8) + ((dc * (256 - a)) >> 8));
    });
  });
}

}  // namespace tsumugi
