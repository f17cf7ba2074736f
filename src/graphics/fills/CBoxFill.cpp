/*
 * Clips the rectangle in place, so a box wholly off the screen ends there, then writes one packed
 * colour along each remaining row.
 */
#include "graphics/fills/CBoxFill.h"

#include "graphics/PixelRuns.h"

namespace tsumugi {

CBoxFill* TheBoxFill = nullptr;

void CBoxFill::Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
  if (!ClipRectToScreen(&x, &y, &w, &h)) return;
  const uint32_t colour = PackColour(r, g, b);
  ForEachScreenRow(x, y, w, h, [&](uint32_t* p, size_t n) { FillRun(p, n, colour); });
}

}  // namespace tsumugi
