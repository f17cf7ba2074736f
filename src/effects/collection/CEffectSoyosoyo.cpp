/*
 * Sways a picture by giving each visible row its own horizontal shift. Calcu wraps the frame and
 * moves the ripple phase on; Print turns the frame into one eased offset, weights it by row, adds
 * the ripple and hands the shifts to RasterPut. The shifts go into the owner's scratch buffer, so
 * they are rebuilt on every Print.
 */
#include "effects/collection/CEffectSoyosoyo.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

int CEffectSoyosoyo::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static constexpr int32_t kDefaults[13] = {20, 20, 10, 10, 50, 2, 1, -1, 0, 0, 1, 1, 0};
  for (int32_t k = 0; k < 13; ++k) record.area[k] = Param(count, params, k, kDefaults[k]);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectSoyosoyo::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectSoyosoyo::Calcu(CLayerRecord& record, int32_t) {
  int32_t* p = record.area;
  // When looping, the frame wraps at the cycle length, so the swing starts over.
  if (p[6] != 0 && p[1] > 0) record.frame %= p[1];
  p[12] = static_cast<int32_t>((int64_t{p[12]} + p[11]) % std::max(1, p[10]));
}

void CEffectSoyosoyo::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* p = record.area;
  if (p[5] != 2 || !owner || !ScreenPixels.pixels) return;
  CPicture* picture = owner->GetLayerPicture(p[7] == -1 ? layer : std::clamp(p[7], 0, CAllEffect::kLayerCount - 1));
  if (!layerfx::IsDrawable(picture, layerfx::EPictureKind::k32)) return;
  int32_t x = record.currentDest.x, y = record.currentDest.y, sx = 0, sy = 0;
  int32_t w = picture->width, h = picture->height;
  // The scratch buffer holds one shift per row, so a taller clipped picture is not drawn.
  if (!picture->Clip(&x, &y, &sx, &sy, &w, &h) || w <= 0 || h <= 0 || h > owner->scratchSize) return;

  const int64_t cycle = p[1];
  int64_t f = cycle > 0 ? record.frame % cycle : record.frame;
  f = std::max<int64_t>(std::min<int64_t>(f, int64_t{record.total} - 1), 0);
  const int64_t turn = cycle * p[4] / 100;
  const bool right = f < turn;
  // At least 1, so that a share of 0 or 100 percent cannot divide by zero.
  const int64_t d = std::max<int64_t>(right ? turn : cycle - turn, 1);
  const int64_t t = right ? f : f - turn;
  const double span = static_cast<double>(p[2]) + p[3];
  const double l = (1 - std::cos(static_cast<double>(t) / static_cast<double>(d) * 3.14159)) / 2 * span;
  // With the defaults, frame 0 gives -10, frame 5 gives 0 and frame 10 gives +10, from where the
  // left swing returns to -10.
  const double base = right ? l - p[3] : p[2] - l;
  const int64_t period = std::max(1, p[10]);

  int32_t* shift = owner->scratch;
  for (int32_t i = 0; i < h; ++i) {
    const int32_t k = p[8] == 0 ? i : h - i;
    // Falls from 1 at k 0 to 0 at k = h, which holds the anchored end still.
    const double weight = 1 - std::sin(k * 3.14159 / (2.0 * h));
    const double ripple =
        p[9] > 0 ? std::cos(static_cast<double>((int64_t{p[12]} + i) % period) * 6.28318 / period) * p[9] : 0.0;
    shift[i] = layerfx::TruncToInt32((ripple + base) * weight + 0.5);
  }
  picture->RasterPut(x, y, sx, sy, w, h, 1, shift);
}

}  // namespace tsumugi
