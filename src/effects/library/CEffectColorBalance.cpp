/*
 * Shifts each pixel's colour by an amount that depends on its brightness. The constructor fills
 * the tone curves once. Print scales the curve chosen for each channel by that channel's current
 * amount into work_, evens out the brightness if asked, and packs the result into two tables that
 * are looked up by luminance for each pixel. Print rewrites work_ in full, so no values carry over
 * from one layer to another. DrawsAsBefore compares only the region, amounts and settings and
 * leaves the tables untouched.
 */
#include "effects/library/CEffectColorBalance.h"

#include <algorithm>

#include "effects/FilterParams.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

namespace {

int32_t ToneCurve(int32_t curve, int32_t i) {
  switch (curve) {
    case 0: return 255;
    case 1: return 255 - i;
    case 2: return i < 128 ? i + 128 : i;
    case 3: return i;
    case 4: return i < 128 ? 254 - 2 * i : 0;
    case 5: return i < 128 ? 2 * i : 2 * (255 - i);
    case 6: return i < 128 ? 0 : 2 * (i - 128);
    case 7:
      if (i < 85) return 255;
      // The curve falls by 3 for every 2 steps: 85 gives 253 and 253 gives 1. At 255 the formula
      // would drop below 0, so the last entries are set to 0.
      if (i <= 253) return (507 - 3 * (i - 85)) / 2;
      return 0;
    case 8:
      // The upper part mirrors the lower one: 200 asks for 55 and gets 127 + 82 = 209. The
      // mirrored index is at most 84, so the recursion ends after one call.
      if (i >= 171) return ToneCurve(8, 255 - i);
      if (i < 85) return 127 + 3 * i / 2;
      return 255;
    case 9: return i < 170 ? 3 * i / 2 : 255;
    default: return 0;
  }
}

}  // namespace

CEffectColorBalance::CEffectColorBalance(CAllEffect* owner) : CSelfDrawnEffect(owner) {
  for (int32_t c = 0; c < 10; ++c)
    for (int32_t i = 0; i < 256; ++i) curves_[c][i] = ToneCurve(c, i);
}

int CEffectColorBalance::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  StoreDurationColour(w, count, params, 0);
  w[4] = Param(count, params, 4, w[1]);
  w[5] = Param(count, params, 5, w[2]);
  w[6] = Param(count, params, 6, w[3]);
  w[7] = Param(count, params, 7, 1);
  w[8] = Param(count, params, 8, 0);
  w[9] = Param(count, params, 9, 0);
  for (int32_t k = 10; k <= 13; ++k) w[k] = Param(count, params, k, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectColorBalance::End(CLayerRecord&, int32_t) { return 1; }

namespace {

// The shift of each channel at the record's frame.
void Amounts(const CLayerRecord& record, int64_t out[3]) {
  const int32_t* w = record.area;
  for (int32_t c = 0; c < 3; ++c) out[c] = GetCurveValue(record.frame, record.total, w[4 + c], w[1 + c], w[9], w[8]);
}

std::vector<int64_t> DrawingKey(const CPicture& p, const SRegion& r, const CLayerRecord& record,
                                const int64_t amount[3]) {
  const int32_t* w = record.area;
  // Word 7 is left out because Print does not read it. A setting that changes the drawing has to
  // be in this key, or DrawsAsBefore would report a repeat wrongly.
  return RegionKey(p, r, {amount[0], amount[1], amount[2], w[10], w[11], w[12], w[13]});
}

}  // namespace

int CEffectColorBalance::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32Masked);
  SRegion r;
  if (!p || !ClipRegion(*p, record, &r) || CurveIsRandom(record.area[8])) return 0;
  int64_t amount[3];
  Amounts(record, amount);
  return drawn_.Same(layer, DrawingKey(*p, r, record, amount), RegionRead(*p, r)) ? 1 : 0;
}

void CEffectColorBalance::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32Masked);
  SRegion r;
  if (!p || !ClipRegion(*p, record, &r)) return;
  const int32_t* w = record.area;
  int64_t amounts[3];
  Amounts(record, amounts);
  if (CurveIsRandom(w[8])) {
    drawn_.Forget(layer);
  } else {
    drawn_.Drawn(layer, DrawingKey(*p, r, record, amounts), RegionRead(*p, r));
  }
  for (int32_t c = 0; c < 3; ++c) {
    const int64_t amount = amounts[c];
    // A tone-curve number outside the ten curves selects none: that channel keeps its colour.
    const int32_t curve = w[10 + c];
    for (int32_t i = 0; i < 256; ++i) {
      // An amount of 128 on curve 3 gives a shift of 100 at luminance 200; a negative amount gives
      // a negative shift.
      work_[c][i] = (curve >= 0 && curve < 10) ? static_cast<int32_t>(curves_[curve][i] * amount / 256) : 0;
    }
  }
  if (w[13] != 0) {
    static constexpr double kShare[3] = {0.299, 0.587, 0.114};
    for (int32_t i = 0; i < 256; ++i) {
      // m is the change in brightness that the three shifts cause together, and each channel gives
      // back a third of it. Shifts of 100, 0, 0 give m = 29.9 and become 66, -16, -87, which
      // nearly cancel in brightness. m must be complete before the first channel is overwritten.
      const double m = kShare[0] * work_[0][i] + kShare[1] * work_[1][i] + kShare[2] * work_[2][i];
      for (int32_t c = 0; c < 3; ++c) {
        const double v = work_[c][i] - m / kShare[c] * 0.33333;
        work_[c][i] = std::clamp(TruncToInt32(v), -255, 255);
      }
    }
  }
  // Per luminance the parts to add and to take away, packed per channel.
  uint32_t plus[256], minus[256];
  for (int32_t i = 0; i < 256; ++i) {
    const auto part = [&](int32_t c, int32_t sign) {
      return static_cast<uint32_t>(std::clamp<int64_t>(int64_t{work_[c][i]} * sign, 0, 255));
    };
    // A packed byte cannot hold a sign, so a shift of -40 is stored as 0 in plus and 40 in minus.
    // The clamp keeps a channel from spilling into its neighbour.
    plus[i] = part(0, 1) << 16 | part(1, 1) << 8 | part(2, 1);
    minus[i] = part(0, -1) << 16 | part(1, -1) << 8 | part(2, -1);
  }
  ForEachMaskedPixel(*p, r, [&](uint32_t s, uint32_t a, uint32_t& d, int32_t, int32_t) {
    // The weights add up to 256, so white gives exactly 255 and the index stays inside the tables.
    const uint32_t y = (29 * (s & 0xFF) + 150 * ((s >> 8) & 0xFF) + 77 * ((s >> 16) & 0xFF)) >> 8;
    const auto shifted = [&](int shift) {
      // For each channel at least one of the two parts is 0, so capping at 255 before subtracting
      // loses nothing.
      const int32_t v = std::min(Channel(s, shift) + Channel(plus[y], shift), 255);
      return std::max(v - Channel(minus[y], shift), 0);
    };
    const auto mix = [&](int shift) {
      return static_cast<int32_t>((shifted(shift) * a + Channel(d, shift) * (256 - a)) >> 8);
    };
    d = WithChannels(d, mix(16), mix(8), mix(0));
  });
}

}  // namespace tsumugi
