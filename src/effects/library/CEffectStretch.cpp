/*
 * Scales a picture of exactly the screen's size into a rectangle that widens from the words'
 * rectangle to the full screen as a curve runs from 0 to 256. Print averages pixel blocks when the
 * rectangle is an exact simple fraction of the screen, and otherwise picks nearest pixels through
 * a column table. Print also leaves a key of what it drew in drawn_, which DrawsAsBefore compares
 * with the coming frame and Start forgets.
 */
#include "effects/library/CEffectStretch.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

CEffectStretch::CEffectStretch(CAllEffect* owner) : CSelfDrawnEffect(owner) {
  // Sized once, here; Print draws nothing if the screen is wider than this table.
  columns_.assign(static_cast<size_t>(std::max(owner ? owner->screenWidth : ScreenPixels.width, 1)), 0);
}

int CEffectStretch::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  int32_t* w = record.area;
  const int32_t sw = std::max(owner ? owner->screenWidth : 1, 1), sh = std::max(owner ? owner->screenHeight : 1, 1);
  w[0] = Param(count, params, 0, 20);
  w[1] = std::clamp(Param(count, params, 1, sw / 4), 0, sw - 1);
  w[2] = std::clamp(Param(count, params, 2, sh / 4), 0, sh - 1);
  // Position comes before size, because the size defaults and limits below use it. On a 640 wide
  // screen x = 160 gives a width of 320, while x = 500 would give -360 and is raised to 1.
  w[3] = std::max(std::min(Param(count, params, 3, sw - 2 * w[1]), sw - w[1]), 1);
  w[4] = std::max(std::min(Param(count, params, 4, sh - 2 * w[2]), sh - w[2]), 1);
  w[5] = Param(count, params, 5, 0);
  w[6] = Param(count, params, 6, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectStretch::End(CLayerRecord&, int32_t) { return 1; }

int CEffectStretch::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32);
  const int32_t* w = record.area;
  // A random curve could give another value when Print asks again, so such a frame is never
  // reported as unchanged.
  if (!pic || CurveIsRandom(w[5])) return 0;
  const int64_t k = GetCurveValue(record.frame, record.total, 0, 256, w[6], w[5]);
  // The key has the same parts, in the same order, as the one in Print. Frames whose curve value
  // rounds to the same k therefore count as the same drawing.
  return drawn_.Same(layer, ShownKey(*pic, record, {k, w[1], w[2], w[3], w[4]}), WholeRead(*pic)) ? 1 : 0;
}

void CEffectStretch::Print(CLayerRecord& record, int32_t layer) {
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32);
  // The sampling below uses the screen's width and height as the picture's own, so any other size
  // would read the wrong pixels.
  if (!pic || !ScreenPixels.pixels || pic->width != W || pic->height != H) return;
  if (static_cast<int64_t>(columns_.size()) < W) return;
  const int32_t* w = record.area;
  const int64_t k = GetCurveValue(record.frame, record.total, 0, 256, w[6], w[5]);
  drawn_.Drawn(layer, !CurveIsRandom(w[5]), ShownKey(*pic, record, {k, w[1], w[2], w[3], w[4]}), WholeRead(*pic));
  const int64_t L0 = std::max<int64_t>(w[1], 0), R0 = std::min<int64_t>(int64_t{w[1]} + w[3], W);
  const int64_t T0 = std::max<int64_t>(w[2], 0), B0 = std::min<int64_t>(int64_t{w[2]} + w[4], H);
  if (L0 >= R0 || T0 >= B0) return;
  // Each edge travels k/256 of its way to the screen's edge. On a 640 wide screen, a rectangle
  // from 160 to 480 at k = 128 runs from 80 to 560.
  const int64_t left = std::max<int64_t>(L0 - L0 * k / 256, 0), top = std::max<int64_t>(T0 - T0 * k / 256, 0);
  const int64_t right = std::min<int64_t>(R0 + k * (W - R0) / 256, W);
  const int64_t bottom = std::min<int64_t>(B0 + k * (H - B0) / 256, H);
  const int64_t dw = right - left, dh = bottom - top;
  if (dw <= 0 || dh <= 0) return;
  const uint32_t* src = pic->Pixels32();
  uint32_t* screen = ScreenPixels.pixels;

  // Both sides must match the same divisor. The default rectangle on a 640 x 480 screen starts at
  // 320 x 240 and so takes j = 2; since dw and dh are W / j and H / j, no block reaches past the
  // picture.
  for (int64_t j = 2; j <= 5; ++j) {
    if (dw != W / j || dh != H / j) continue;
    // Every output pixel the average of the j x j block it covers.
    const int64_t n = j * j;
    for (int64_t r = 0; r < dh; ++r) {
      uint32_t* out = screen + (top + r) * W + left;
      for (int64_t c = 0; c < dw; ++c) {
        int64_t red = 0, green = 0, blue = 0;
        for (int64_t by = 0; by < j; ++by) {
          const uint32_t* s = src + (r * j + by) * W + c * j;
          for (int64_t bx = 0; bx < j; ++bx) {
            red += Channel(s[bx], 16);
            green += Channel(s[bx], 8);
            blue += Channel(s[bx], 0);
          }
        }
        out[c] = WithChannels(out[c], static_cast<int32_t>(red / n), static_cast<int32_t>(green / n),
                              static_cast<int32_t>(blue / n));
      }
    }
    return;
  }
  // Nearest neighbour: a column table, and rows stepped with an 8-bit fraction.
  for (int64_t c = 0; c < dw; ++c) columns_[c] = static_cast<int32_t>(c * W / dw);
  // For 480 rows shown in 360, u is 341, and output row 100 reads source row 34100 >> 8 = 133.
  // Because u is rounded down, the last row stays inside the picture.
  const int64_t u = H * 256 / dh;
  int64_t acc = 0;
  for (int64_t r = 0; r < dh; ++r, acc += u) {
    const int64_t sy = std::min<int64_t>(acc >> 8, H - 1);
    const uint32_t* s = src + sy * W;
    uint32_t* out = screen + (top + r) * W + left;
    // The column table is the same for every row, so the division is done once per column and not
    // per pixel.
    for (int64_t c = 0; c < dw; ++c) out[c] = s[columns_[c]];
  }
}

}  // namespace tsumugi
