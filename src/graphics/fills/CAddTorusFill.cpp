/*
 * Works like the additive ellipse but with spans for the area between an outer and an inner
 * ellipse, so the hole is settled in spanTable before any pixel is touched.
 */
#include "graphics/fills/CAddTorusFill.h"

#include "graphics/fills/FillBlends.h"
#include "graphics/fills/ShapeSpans.h"

namespace tsumugi {

CAddTorusFill* TheAddTorusFill = nullptr;

void CAddTorusFill::Fill(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t icx, int32_t icy, int32_t irx,
                         int32_t iry, int32_t r, int32_t g, int32_t b, int32_t percent) {
  const SSpanRows rows = BuildRingSpans(spanTable, cx, cy, rx, ry, icx, icy, irx, iry);
  const SAddSubBytes bytes = AdditiveBytes(r, g, b, percent);
  ForEachSpan(spanTable, rows, [&](uint32_t* p, size_t n) { AddSubRun(p, n, bytes); });
}

}  // namespace tsumugi
