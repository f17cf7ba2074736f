/*
 * Clips the box in place, turns colour and percent into one set of add and subtract bytes, then
 * applies that set to each remaining screen row.
 */
#include "graphics/fills/CAddBoxFill.h"

#include "graphics/fills/FillBlends.h"

namespace tsumugi {

CAddBoxFill* TheAddBoxFill = nullptr;

void CAddBoxFill::Fill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b,
                       int32_t percent) {
  if (!ClipRectToScreen(&x, &y, &w, &h)) return;
  const SAddSubBytes bytes = AdditiveBytes(r, g, b, percent);
  ForEachScreenRow(x, y, w, h, [&](uint32_t* p, size_t n) { AddSubRun(p, n, bytes); });
}

}  // namespace tsumugi
