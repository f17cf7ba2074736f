/*
 * Paints a repeating texture straight into the screen buffer, one screen row at a time. Start
 * brings the parameters into range and keeps them in the record, where Print reads them back.
 * Print first advances the scroll position, then works out one texture row and one horizontal step
 * per screen row, so the pixel loop gets by with additions. The scroll lives in the effect object,
 * so a Start on one layer sends it back to zero for the others too.
 */
#include "effects/collection/CEffectCloud.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// v taken into 0 .. range - 1.
int64_t Wrap(int64_t v, int64_t range) {
  // A negative v is counted back from range: -30 in 100 gives 70. An exact multiple such as -100
  // gives 100 here, which the modulo below turns into 0.
  if (v < 0) v = range - (-v) % range;
  return v % range;
}

// A double truncated toward zero, held inside int64.
int64_t TruncToInt64(double v) {
  // Casting NaN or a value outside int64 is undefined in C++, so those cases are answered before
  // the cast.
  if (std::isnan(v)) return 0;
  if (v >= 9.0e18) return INT64_C(9000000000000000000);
  if (v <= -9.0e18) return -INT64_C(9000000000000000000);
  return static_cast<int64_t>(v);
}

// The three channels of a tint at s of m steps toward the horizon.
uint32_t TintColour(const int32_t* tint, int32_t sign, int64_t s, int64_t m) {
  uint32_t colour = 0;
  for (int32_t c = 0; c < 3; ++c) {
    // Sign 1 keeps positive tints and sign -1 negative ones, so a channel lands in either the add
    // or the take colour. A tint of 60 at step 50 of 100 gives (3000 + 50) / 100 = 30.
    const int64_t amount = std::max<int64_t>(0, int64_t{tint[c]} * sign);
    const int64_t v = std::min<int64_t>((amount * s + m / 2) / m, 255);
    colour |= static_cast<uint32_t>(v) << (16 - 8 * c);
  }
  return colour;
}

uint32_t Tinted(uint32_t texel, uint32_t add, uint32_t take) {
  uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    int32_t v = layerfx::Channel(texel, shift) + layerfx::Channel(add, shift);
    v = std::clamp(v - layerfx::Channel(take, shift), 0, 255);
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

}  // namespace

int CEffectCloud::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t h = std::max(ScreenPixels.height, 1);
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 9999);
  p[1] = std::clamp(Param(count, params, 1, 200), 1, h);
  p[2] = Param(count, params, 2, 0);
  p[3] = Param(count, params, 3, 50);
  p[4] = Param(count, params, 4, 200);
  // The near distance stays below the largest value so the far one can lie above it.
  p[5] = std::clamp(Param(count, params, 5, 100), 1, INT32_MAX - 1);
  p[6] = Param(count, params, 6, 500);
  if (p[6] <= p[5]) p[6] = p[5] + 1;
  p[7] = std::max(Param(count, params, 7, 100), 1);
  p[8] = Param(count, params, 8, 0);
  p[9] = Param(count, params, 9, 0);
  p[10] = Param(count, params, 10, 0);
  // Green falls back to the red just stored and blue to that green, so these lines must stay in
  // order.
  p[11] = Param(count, params, 11, p[10]);
  p[12] = Param(count, params, 12, p[11]);
  p[13] = std::clamp(Param(count, params, 13, 0), 0, p[1] - 1);
  StartRecord(record, kNumber, p[0]);
  scrollX = scrollY = 0;
  return 1;
}

int CEffectCloud::End(CLayerRecord&, int32_t) { return 1; }

int CEffectCloud::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectCloud::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* p = record.area;
  CPicture* texture = owner ? owner->GetLayerPicture(layer) : nullptr;
  if (!layerfx::IsDrawable(texture, layerfx::EPictureKind::k32)) texture = nullptr;
  // The counter works as a flag: it is cleared below, so the scroll moves one step however far it
  // had counted. With a texture 256 wide, 25599 + 2 wraps to 1.
  if (record.frame > 0 && texture) {
    scrollX = static_cast<int32_t>(Wrap(int64_t{scrollX} + p[2], int64_t{texture->width} * 100));
    scrollY = static_cast<int32_t>(Wrap(int64_t{scrollY} + p[3], int64_t{texture->height} * 100));
  }
  record.frame = 0;
  uint32_t* screen = ScreenPixels.pixels;
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  if (!texture || !screen || W <= 0 || p[1] < 1) return;
  const bool masked = p[8] != 0 && texture->hasMask;
  const int64_t tw = texture->width, th = texture->height;
  const int64_t wrap16 = tw << 16;
  const int64_t n = std::min<int64_t>(p[1], H);
  // The eye height cancels out of the projection; 0 stands for any other height.
  const double eye = p[4] != 0 ? p[4] : 1.0;
  const double nearD = p[5], farD = std::max<double>(p[6], nearD + 1), scale = 100.0 / std::max(p[7], 1);
  const int64_t tintFrom = std::clamp<int64_t>(p[13], 0, n - 1);
  const int64_t half = W / 2;
  const uint32_t* texels = texture->Pixels32();
  const uint8_t* mask = texture->mask;

  for (int64_t i = 0; i < n; ++i) {
    // c is the distance seen at row i and reaches the far distance on the last row. With near 100,
    // far 500 and 200 rows, row 99 gives 100 / (1 - 0.8 * 100 / 200) = 166.7.
    const double c = nearD * eye / (eye - static_cast<double>(i + 1) * ((farD - nearD) * eye / farD) / n);
    const int64_t row = Wrap(TruncToInt64((c - nearD) * scale + scrollY * 0.01), th);
    const double step = c * scale / nearD;
    const int64_t whole = TruncToInt64(step);
    // The fraction is capped because a rounded-up 65536 would run into the whole part when the two
    // are joined by OR.
    const int64_t fraction = std::min<int64_t>(TruncToInt64((step - static_cast<double>(whole)) * 65536 + 0.5), 65535);
    // Whole texture widths change nothing on a repeating texture. Dropping them keeps step16 below
    // wrap16, which is why one subtraction per pixel is enough to wrap x16.
    const int64_t step16 = (whole % tw) << 16 | fraction;
    // The screen centre is the fixed point: each row starts half a screen of steps to its left, so
    // the plane narrows evenly from both sides.
    const int64_t centre16 = ((half + scrollX / 100) << 16) + (scrollX % 100) * 65536 / 100;
    int64_t x16 = Wrap(centre16 - half * step16, wrap16);

    uint32_t add = 0, take = 0;
    if (p[9] != 0 && i >= tintFrom) {
      const int64_t m = std::max<int64_t>(1, n - tintFrom);
      const int64_t s = std::min(i - tintFrom, m);
      add = TintColour(p + 10, 1, s, m);
      take = TintColour(p + 10, -1, s, m);
    }
    uint32_t* line = screen + i * W;
    const uint32_t* texRow = texels + row * tw;
    const uint8_t* maskRow = masked ? mask + row * tw : nullptr;
    for (int64_t x = 0; x < W; ++x) {
      const int64_t column = x16 >> 16;
      x16 += step16;
      if ((x16 >> 16) > tw - 1) x16 -= wrap16;
      const uint32_t texel = Tinted(texRow[column], add, take);
      if (!maskRow) {
        line[x] = texel;
        continue;
      }
      const int32_t a = maskRow[column];
      if (a == 0) continue;
      if (a == 255) {
        line[x] = texel;
        continue;
      }
      // The weights add up to 256: 200 over 100 at a = 128 gives 150. At 255 a trace of the
      // background would remain, so that case is copied above.
      line[x] = layerfx::PerChannel(texel, line[x], [a](int32_t s, int32_t d) { return (s * a + d * (256 - a)) >> 8; });
    }
  }
}

}  // namespace tsumugi
