/*
 * Clips first, then blends one prepared colour along each remaining row.
 */
#include "graphics/fills/CTransBoxFill.h"

#include "graphics/PixelRuns.h"

namespace tsumugi {

CTransBoxFill* TheTransBoxFill = nullptr;

void CTransBoxFill::Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b,
                         int32_t percent) {
  if (!ClipRectToScreen(&x, &y, &w, &h)) return;
  // The weights total 256: 33 percent gives k = 84 and leaves the screen 172.
  const int32_t k = ClampInt(percent, 0, 100) * 256 / 100;
  const SConstantBlend blend = MakeConstantBlend(r, g, b, k, 256 - k);
  ForEachScreenRow(x, y, w, h, [&](uint32_t* p, size_t n) { BlendConstantRun(p, n, blend); });
}

}  // namespace tsumugi
