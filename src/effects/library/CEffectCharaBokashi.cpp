/*
 * Blurs a masked picture with a box of u by v pixels, weighting its colours by the mask. sums_
 * holds vertical sums for the columns around the drawn area: Print builds them for the first row
 * and then slides them down one row at a time. For each screen row, weightedRow gets the first
 * window's sum and the columns that enter and leave it. Print also notes the kernel size and word
 * 8 in drawn_, which DrawsAsBefore compares.
 */
#include "effects/library/CEffectCharaBokashi.h"

#include <algorithm>

#include "effects/library/BlurArea.h"
#include "effects/library/BlurRows.h"
#include "effects/library/BlurSupport.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace blurfx;

int CEffectCharaBokashi::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  drawn_.Forget(layer);
  StartBlur(record, count, params, 9);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectCharaBokashi::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  // A curve with a random factor is not asked: that would draw a random number.
  if (!p || p->indexed || CurveIsRandom(record.area[5])) return 0;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  return drawn_.Same(layer, layerfx::ShownKey(*p, record, {u, v, record.area[8]}), layerfx::WholeRead(*p)) ? 1 : 0;
}

void CEffectCharaBokashi::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!p) return;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  if (p->indexed || CurveIsRandom(record.area[5])) {
    drawn_.Forget(layer);
  } else {
    drawn_.Drawn(layer, layerfx::ShownKey(*p, record, {u, v, record.area[8]}), layerfx::WholeRead(*p));
  }
  const SLayerRect& d = record.currentDest;
  // A box of one pixel blurs nothing, so the picture is put plainly; this also serves the indexed
  // and unmasked pictures that the blur below turns away.
  if (u == 1 && v == 1) {
    p->Put(d.x, d.y, 0, 0, d.w, d.h, 1);
    return;
  }
  SBlurArea a;
  if (p->indexed || !p->hasMask || !p->mask || !BlurAreaOf(*p, record, u, v, &a)) return;
  const bool extend = record.area[8] != 0;
  // Per column: the sums of blue x mask, green x mask, red x mask and mask.
  const int64_t c0 = int64_t{a.left} - a.beforeX, c1 = int64_t{a.right} + a.afterX;
  const int64_t n = c1 - c0;
  // The buffer grows but is not shrunk, so it can hold sums of an earlier drawing and has to be
  // cleared. Columns outside the rectangle stay zero and count as transparent.
  if (static_cast<int64_t>(sums_.size()) < 4 * n) sums_.resize(4 * n);
  uint32_t* col = sums_.data();
  std::fill(col, col + 4 * n, 0u);
  const int64_t colFrom = std::max(c0, a.rectLeft), colTo = std::min(c1, a.rectRight);
  const SRowKernels& rows = Kernels();
  uint32_t* reached = col + 4 * (colFrom - c0);
  const int64_t reachedN = colTo - colFrom;
  // Where picture row y's columns of the window start (its pixels and its
  // mask), or -1 when the row is above the rectangle or below it unextended.
  auto rowAt = [&](int64_t y) -> int64_t {
    if (y < a.rectTop) return -1;
    if (y >= a.rectBottom) {
      // With extend on, rows below the rectangle repeat its last row, so the bottom edge does not
      // fade out.
      if (!extend) return -1;
      y = a.rectBottom - 1;
    }
    return (y - a.originY) * p->width - a.originX + colFrom;
  };
  const uint32_t* px = p->Pixels32();
  const uint8_t* mask = p->mask;
  for (int64_t y = int64_t{a.top} - a.beforeY; y <= int64_t{a.top} + a.afterY; ++y) {
    if (const int64_t at = rowAt(y); at >= 0) rows.addWeighted(reached, px + at, mask + at, reachedN, true);
  }
  // The division by the box's area as a 16-bit fraction: 5 by 5 gives 65536 / 25 = 2621. An area
  // of 2 would give 32768 and is held to 32767.
  const uint64_t f = static_cast<uint64_t>(std::min(65536 / (u * v), 32767));
  const int64_t span = int64_t{a.beforeX} + a.afterX + 1;
  for (int32_t y = a.top; y < a.bottom; ++y) {
    if (y > a.top) {
      // With two rows before and two after, moving to y 10 drops row 7 and takes in row 12. A row
      // that gave -1 on entering gives -1 on leaving too, which keeps the sums balanced.
      const int64_t leaving = rowAt(int64_t{y} - a.beforeY - 1), entering = rowAt(int64_t{y} + a.afterY);
      if (leaving >= 0 && entering >= 0) {
        rows.moveWeighted(reached, px + entering, mask + entering, px + leaving, mask + leaving, reachedN);
      } else if (leaving >= 0) {
        rows.addWeighted(reached, px + leaving, mask + leaving, reachedN, false);
      } else if (entering >= 0) {
        rows.addWeighted(reached, px + entering, mask + entering, reachedN, true);
      }
    }
    // Summed afresh for each row, from column a.left - a.beforeX to a.left + a.afterX.
    uint32_t sum[4] = {0, 0, 0, 0};
    for (int64_t c = 0; c < span; ++c)
      for (int k = 0; k < 4; ++k) sum[k] += col[4 * c + k];
    rows.weightedRow(screenfx::ScreenRow(y) + a.left, a.right - a.left, sum,
                     col + 4 * (int64_t{a.left} + 1 + a.afterX - c0), col + 4 * (int64_t{a.left} - a.beforeX - c0),
                     static_cast<uint32_t>(f));
  }
}

}  // namespace tsumugi
