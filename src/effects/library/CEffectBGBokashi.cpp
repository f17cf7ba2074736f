/*
 * Blurs a layer's picture with a box kernel by sliding sums: one sum per column, moved down a row
 * at a time, and a window over those sums moved along each row. Prepare works out the area, the
 * columns and the cache key for both DrawsAsBefore and Print, so the two judge a frame by the same
 * inputs. The cache then decides whether Print computes the blur or puts the kept result. The sum
 * buffer is shared by all layers and holds nothing between calls.
 */
#include "effects/library/CEffectBGBokashi.h"

#include <algorithm>

#include "effects/library/BlurArea.h"
#include "effects/library/BlurRows.h"
#include "effects/library/BlurSupport.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace blurfx;

// The layer's kept result is dropped first, so a new run does not replay the old one. StartBlur
// has to come before StartRecord, which takes the frame count from word 0.
int CEffectBGBokashi::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  kept_.Forget(layer);
  StartBlur(record, count, params, 8);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectBGBokashi::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

// All ranges are half-open. c0 to c1 are the columns the windows span, and colFrom to colTo the
// part of them inside the picture's rectangle, which may be empty. These use the area's
// coordinates, while input is in the picture's own.
struct CEffectBGBokashi::SPlan {
  CPicture* picture = nullptr;
  SBlurArea a;
  int64_t c0 = 0, c1 = 0, colFrom = 0, colTo = 0;
  CBlurResultCache::SInput input;
  std::vector<int64_t> key;
};

// A 1 x 1 kernel also gives false, although Print still draws then; Print handles that case before
// it calls here.
bool CEffectBGBokashi::Prepare(CLayerRecord& record, int32_t layer, SPlan* plan) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!p) return false;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  if (u == 1 && v == 1) return false;
  SBlurArea& a = plan->a;
  if (p->indexed || !BlurAreaOf(*p, record, u, v, &a)) return false;
  plan->picture = p;
  // Column sums for every column a window of the area reaches.
  plan->c0 = int64_t{a.left} - a.beforeX;
  // The area's last column is right - 1 and its window ends afterX further on, so this end is
  // exclusive. An area from 0 to 100 with 2 columns on either side spans -2 to 102, which is 104
  // sums.
  plan->c1 = int64_t{a.right} + a.afterX;
  plan->colFrom = std::max(plan->c0, a.rectLeft);
  plan->colTo = std::min(plan->c1, a.rectRight);
  // What the blur reads of the picture, and what fixes the rest: a blur whose
  // inputs stand still puts the result it kept.
  CBlurResultCache::SInput& input = plan->input;
  input.pixels = p->Pixels32();
  input.pitch = p->width;
  input.stamp = p->PixelStamp();
  // Subtracting the origin turns area coordinates into picture columns and rows. The bounds are
  // cut to the rectangle, so they cover just the pixels the sums read.
  input.left = plan->colFrom - a.originX;
  input.right = plan->colTo - a.originX;
  input.top = std::max(int64_t{a.top} - a.beforeY, a.rectTop) - a.originY;
  input.bottom = std::min(int64_t{a.bottom} + a.afterY, a.rectBottom) - a.originY;
  plan->key = AreaKey(*p, a, u, v);
  return true;
}

int CEffectBGBokashi::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  // A curve with a random factor is not asked: that would draw a random number.
  if (CurveIsRandom(record.area[5])) return 0;
  SPlan plan;
  return Prepare(record, layer, &plan) && kept_.WouldReplay(layer, plan.key, plan.input) ? 1 : 0;
}

void CEffectBGBokashi::Print(CLayerRecord& record, int32_t layer) {
  CPicture* layerPicture = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!layerPicture) return;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  if (u == 1 && v == 1) {
    const SLayerRect& d = record.currentDest;
    layerPicture->Put(d.x, d.y, 0, 0, d.w, d.h, 0);
    return;
  }
  SPlan plan;
  if (!Prepare(record, layer, &plan)) return;
  CPicture* p = plan.picture;
  const SBlurArea& a = plan.a;
  const int64_t c0 = plan.c0, n = plan.c1 - plan.c0, colFrom = plan.colFrom, colTo = plan.colTo;
  const uint32_t* px = p->Pixels32();
  const CBlurResultCache::SInput& input = plan.input;
  const std::vector<int64_t>& key = plan.key;
  const int64_t areaW = a.right - a.left, areaH = a.bottom - a.top;
  const CBlurResultCache::EUse use = kept_.Decide(layer, key, input, size_t(areaW * areaH));
  const SRowKernels& rows = Kernels();
  uint32_t* result = use == CBlurResultCache::EUse::kDraw ? nullptr : kept_.Result(layer, size_t(areaW * areaH));
  if (use != CBlurResultCache::EUse::kReplay) {
    // The buffer only grows and may hold another layer's sums, hence the clearing of the n entries
    // used now.
    if (static_cast<int64_t>(sums_.size()) < n) sums_.resize(n);
    uint64_t* col = sums_.data();
    std::fill(col, col + n, 0);
    // The picture row y's columns of the window, or null when the row is outside the rectangle.
    auto pictureRow = [&](int64_t y) -> const uint32_t* {
      if (y < a.rectTop || y >= a.rectBottom || colFrom >= colTo) return nullptr;
      return px + (y - a.originY) * p->width + (colFrom - a.originX);
    };
    // Only these columns ever receive pixels. The sums on either side stay zero, so a window that
    // hangs over the rectangle's edge adds nothing there.
    uint64_t* reached = col + (colFrom - c0);
    const int64_t reachedN = colTo - colFrom;
    // Loads the sums with the full vertical window of the first row, both ends included; the loop
    // below only moves it.
    for (int64_t y = int64_t{a.top} - a.beforeY; y <= int64_t{a.top} + a.afterY; ++y) {
      if (const uint32_t* s = pictureRow(y)) rows.addLanes(reached, s, reachedN, 1, true);
    }
    for (int32_t y = a.top; y < a.bottom; ++y) {
      // One row leaves and one enters per step: with 2 rows before and after, going to y = 10
      // drops row 7 and adds row 12. Either may lie outside the rectangle and is then skipped,
      // which keeps the sums equal to the rows really inside.
      if (y > a.top) {
        const uint32_t* leaving = pictureRow(int64_t{y} - a.beforeY - 1);
        const uint32_t* entering = pictureRow(int64_t{y} + a.afterY);
        if (leaving && entering) {
          rows.moveLanes(reached, entering, leaving, reachedN);
        } else if (leaving) {
          rows.addLanes(reached, leaving, reachedN, -1, true);
        } else if (entering) {
          rows.addLanes(reached, entering, reachedN, 1, true);
        }
      }
      // The sum of the leftmost window, from which countedRow starts its way along the row. It is
      // taken afresh for each row because the column sums have changed.
      uint64_t sum = 0;
      for (int64_t c = 0; c < a.beforeX + a.afterX + 1; ++c) sum += col[c];
      // A row computed into the result goes onto the screen at once.
      rows.countedRow(screenfx::ScreenRow(y) + a.left, result ? result + (y - a.top) * areaW : nullptr, col, areaW,
                      a.beforeX + a.afterX + 1, sum);
    }
    return;
  }
  // The kept result onto the screen: every pixel a window reached.
  for (int32_t y = a.top; y < a.bottom; ++y)
    rows.putKept(screenfx::ScreenRow(y) + a.left, result + (y - a.top) * areaW, areaW);
}

}  // namespace tsumugi
