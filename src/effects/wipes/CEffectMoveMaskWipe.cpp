/*
 * Cross-fades two screen-sized views while bending both through the bytes of a third picture.
 * Start stores the parameters in the record's area and Print reads them back from there, so the
 * class needs no fields of its own. Print first has ChooseMaskWipeSides settle the three pictures,
 * then turns the curve value into a blend share and a displacement strength, and writes every
 * screen pixel.
 */
#include "effects/wipes/CEffectMoveMaskWipe.h"

#include <algorithm>

#include "effects/wipes/MaskWipeSides.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

enum EWord : int32_t {
  kFrames = 0,
  kToLayer = 1,
  kMapLayer = 2,
  kCurveType = 3,
  kCurvePeriod = 4,
  kFromSaved = 5,
  kToSaved = 6,
  kHardSwitch = 7,
  kToPercent = 8,
  kFromPercent = 9,
};

}  // namespace

int CEffectMoveMaskWipe::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  // A refused start leaves the record untouched, because this test comes before the first write.
  if (!params || count < 3) return 0;
  count = std::min(count, 10);
  int32_t* w = record.area;
  w[kFrames] = params[0];
  w[kToLayer] = params[1];
  w[kMapLayer] = params[2];
  w[kCurveType] = Param(count, params, 3, 0);
  w[kCurvePeriod] = Param(count, params, 4, 0);
  w[kFromSaved] = Param(count, params, 5, 0);
  w[kToSaved] = Param(count, params, 6, 0);
  w[kHardSwitch] = Param(count, params, 7, 0);
  w[kToPercent] = Param(count, params, 8, 100);
  w[kFromPercent] = Param(count, params, 9, 0);
  StartRecord(record, kNumber, w[kFrames]);
  return 1;
}

int CEffectMoveMaskWipe::End(CLayerRecord& record, int32_t) {
  // A later Print then reads the curve at its end instead of at the last frame reached.
  record.frame = record.total;
  return 1;
}

int CEffectMoveMaskWipe::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectMoveMaskWipe::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  SMaskWipeSides sides;
  if (!ChooseMaskWipeSides(owner, layer, w[kFromSaved] != 0, w[kToSaved] != 0, w[kToLayer], w[kMapLayer], &sides))
    return;
  // e runs 0..512 with the default percents.
  const int64_t e = GetCurveValue(record.frame, record.total, SaturateInt32(int64_t{w[kFromPercent]} * 512 / 100),
                                  SaturateInt32(int64_t{w[kToPercent]} * 512 / 100), w[kCurvePeriod], w[kCurveType]);
  int64_t f = std::clamp<int64_t>(e / 2, 0, 256);
  // With the hard switch the fade has two states only: e = 254 gives f = 127 and so 0, e = 256
  // gives 128 and so 256. The displacement below still moves smoothly.
  if (w[kHardSwitch]) f = f < 128 ? 0 : 256;
  // The displacement rises to its full strength half way and falls back.
  const int64_t A = std::clamp<int64_t>(e <= 256 ? e : 512 - e, 0, 256);
  // At both ends one side is shown whole, without the pixel loop.
  if (e == 0) {
    ShowMaskWipeSide(sides.from);
    return;
  }
  if (e >= 512) {
    ShowMaskWipeSide(sides.to);
    return;
  }
  // The shares add up to 128, which matches the shift by 7 below: e = 128 gives f = 64, toShare 32
  // and fromShare 96.
  const uint32_t toShare = static_cast<uint32_t>(f / 2), fromShare = 128 - toShare;
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  for (int32_t y = 0; y < H; ++y) {
    const uint32_t* m = sides.mask.Row(y);
    uint32_t* out = ScreenPixels.pixels + int64_t{y} * W;
    for (int32_t x = 0; x < W; ++x) {
      // At full strength (A = 256) a map byte of 0 moves the sample 128 columns left and 255 moves
      // it 127 right; at A = 128 a byte of 0 moves it 64.
      const int64_t dx = ((static_cast<int64_t>(m[x] & 0xFFu) - 128) * A) >> 8;
      const int64_t dy = ((static_cast<int64_t>((m[x] >> 8) & 0xFFu) - 128) * A) >> 8;
      // Samples pushed over an edge repeat the edge pixel, so Row is never asked for a place
      // outside the screen-sized window.
      const int32_t sx = static_cast<int32_t>(std::clamp<int64_t>(x + dx, 0, W - 1));
      const int32_t sy = static_cast<int32_t>(std::clamp<int64_t>(y + dy, 0, H - 1));
      const uint32_t a = sides.from.Row(sy)[sx], b = sides.to.Row(sy)[sx];
      uint32_t v = 0;
      for (int32_t shift = 0; shift < 32; shift += 8) {
        const uint32_t c = ((((a >> shift) & 0xFFu) * fromShare) >> 7) + ((((b >> shift) & 0xFFu) * toShare) >> 7);
        v |= std::min(c, 255u) << shift;
      }
      out[x] = v;
    }
  }
}

}  // namespace tsumugi
