/*
 * Draws a swarm of picture cells on rotating spiral arms. The constructor fills a degree table
 * once, Start fills the record, Calcu keeps the frame counter bounded, and Print computes each
 * leaf's radius, angle and cell afresh from the frame and the leaf's index. No leaf has stored
 * state, so a given frame and set of words yields the same positions again.
 */
#include "effects/collection/CEffectKonoha.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

CEffectKonoha::CEffectKonoha(CAllEffect* owner) : CCommonEffect(owner) {
  for (int32_t a = 0; a < 360; ++a) {
    const double t = a / 360.0 * 6.28318;
    table[a][0] = static_cast<int32_t>(std::trunc(std::cos(t) * 256.0 + 0.5));
    table[a][1] = static_cast<int32_t>(std::trunc(std::sin(t) * 256.0 + 0.5));
  }
}

int CEffectKonoha::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* p = record.area;
  static constexpr int32_t kDefaults[12] = {kEndless, 32, 32, 1, 1, 100, 3, 7, 15, 0, 1000, 0};
  for (int32_t k = 0; k < 12; ++k) p[k] = Param(count, params, k, kDefaults[k]);
  p[0] = kEndless;
  p[12] = Param(count, params, 12, ScreenPixels.width / 2);
  p[13] = Param(count, params, 13, ScreenPixels.height / 2);
  p[14] = Param(count, params, 14, 0);
  p[15] = Param(count, params, 15, 0);
  StartRecord(record, kNumber, kEndless);
  return 1;
}

int CEffectKonoha::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectKonoha::Calcu(CLayerRecord& record, int32_t) {
  // Going back to the delay value makes b in Print 0 again, so the delay is not waited out a
  // second time.
  if (record.frame > 10000) record.frame = record.area[11];
}

void CEffectKonoha::Print(CLayerRecord& record, int32_t layer) {
  CPicture* picture = LayerPicture(owner, record, layer, EPictureKind::kAny);
  const int32_t* p = record.area;
  if (!picture || p[5] <= 0) return;
  const int64_t w = ScreenPixels.width, h = ScreenPixels.height;
  const int64_t cellW = p[1], cellH = p[2];
  const int64_t b = int64_t{record.frame} - p[11];
  const int64_t span = std::max<int64_t>(std::llabs(int64_t{p[10]} - p[9]), 1);
  // No arms or no cell columns would divide by zero; more columns than degrees
  // would give a zero column width.
  const int64_t arms = std::max(p[6], 1);
  const int64_t columns = std::clamp(p[4], 1, 360);
  // Three arms are 120 degrees apart, and successive leaves take 120, 240, 0 and so on.
  const int64_t o = 360 / arms;
  const int64_t m = 360 / columns;
  const int64_t leaves = std::min(p[5], kMaxLeaves);
  int64_t arm = 0;
  for (int64_t i = 0; i < leaves; ++i) {
    // Advanced before any skip, so a hidden leaf does not shift the others to another arm.
    arm = (arm + o) % 360;
    const int64_t step = b + i;
    // Higher indexes appear first: with a delay of 10, frame 0 shows leaf 10 onwards.
    if (step < 0) continue;
    int64_t r;
    // With the defaults, step 143 gives 1001 % 1000, so the leaf wraps to radius 1.
    if (p[10] >= p[9]) {
      r = p[9] + (int64_t{p[7]} * step) % span;
    } else {
      r = std::max<int64_t>(0, p[9] - (int64_t{p[7]} * step) % span);
    }
    int64_t a = (360 * i / p[5] + (int64_t{p[8]} * step) % 360 + arm) % 360;
    // A negative turning speed can leave a negative remainder, which must not index the table.
    if (a < 0) a += 360;
    // The radius is kept within a range whose products stay inside 64 bits.
    const int64_t rr = std::clamp<int64_t>(r, -(int64_t{1} << 40), int64_t{1} << 40);
    const int64_t x = rr * table[a][0] / 256 + p[12] - cellW / 2;
    const int64_t y = rr * table[a][1] / 256 + p[13] - cellH / 2;
    if (x < -cellW || y < -cellH || x >= w + cellW || y >= h + cellH) continue;
    if (x > INT32_MAX || y > INT32_MAX) continue;
    // Adding half a sector centres cell 0 on angle 0: with 4 columns, 44 degrees picks column 0
    // and 45 picks column 1. The last remainder handles uneven divisions: 7 columns give m = 51,
    // and 359 / 51 = 7 wraps to 0.
    const int64_t col = columns < 2 ? 0 : cellW * (((m / 2 + a) % 360 / m) % columns);
    const int64_t row = p[3] < 2 ? 0 : cellH * (i % p[3]);
    if (col > INT32_MAX || row > INT32_MAX || col < INT32_MIN || row < INT32_MIN) continue;
    picture->Put(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(col),
                 static_cast<int32_t>(row), p[1], p[2], 1);
  }
}

}  // namespace tsumugi
