/*
 * Turns the ellipse into row spans in spanTable, then runs one set of add and subtract bytes along
 * them; ForEachSpan needs the row range returned by that same build.
 */
#include "graphics/fills/CAddCircleFill.h"

#include "graphics/fills/FillBlends.h"
#include "graphics/fills/ShapeSpans.h"

namespace tsumugi {

CAddCircleFill* TheAddCircleFill = nullptr;

void CAddCircleFill::Fill(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t r, int32_t g, int32_t b,
                          int32_t percent) {
  const SSpanRows rows = BuildEllipseSpans(spanTable, cx, cy, rx, ry);
  const SAddSubBytes bytes = AdditiveBytes(r, g, b, percent);
  ForEachSpan(spanTable, rows, [&](uint32_t* p, size_t n) { AddSubRun(p, n, bytes); });
}

}  // namespace tsumugi
