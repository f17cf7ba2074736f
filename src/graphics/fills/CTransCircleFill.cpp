/*
 * Builds the ellipse's spans in spanTable, prepares one blend from colour and percent, and runs it
 * along each span, so the weights are worked out once per call.
 */
#include "graphics/fills/CTransCircleFill.h"

#include "graphics/fills/FillBlends.h"
#include "graphics/fills/ShapeSpans.h"

namespace tsumugi {

CTransCircleFill* TheTransCircleFill = nullptr;

void CTransCircleFill::Fill(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t r, int32_t g, int32_t b,
                            int32_t percent) {
  const SSpanRows rows = BuildEllipseSpans(spanTable, cx, cy, rx, ry);
  const SConstantBlend blend = ShapeTransBlend(r, g, b, percent);
  ForEachSpan(spanTable, rows, [&](uint32_t* p, size_t n) { BlendConstantRun(p, n, blend); });
}

}  // namespace tsumugi
