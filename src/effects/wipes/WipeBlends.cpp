// Cross-fade kinds: Overrap (0), Add (40) and Multi (60). Every byte of a
// pixel is blended the same way, as the blitters do, by the blitters' row
// kernels.
#include <algorithm>

#include "effects/wipes/WipeKindClasses.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

int32_t CEffectSimpleWipeOverrap::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                       const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  // The percent comes from the position as given.
  const int64_t percent = std::clamp<int64_t>(int64_t{p} * 100 / std::max(m, 1), 0, 100);
  const int32_t offsetA[2] = {fromX, fromY};
  const int32_t offsetB[2] = {toX, toY};
  fromPicture->OverrapPut(toPicture, static_cast<int>(percent), offsetA, offsetB);
  return 1;
}

int32_t CEffectSimpleWipeAdd::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                   const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int64_t M = maxPos, t = pos;
  const int64_t h = std::max<int64_t>(M / 2, 1);
  int64_t u;
  if (t < h) {
    u = t * 256 / h;
  } else {
    // Second half: TO plus a fading share of FROM.
    Reverse();
    u = (M - t) * 256 / std::max<int64_t>(M - h, 1);
  }
  // Each byte: min(255, FROM + ((TO w) >> 8)), which is (FROM 256 + TO w) >> 8.
  const int32_t w = static_cast<int32_t>(std::clamp<int64_t>(u, 0, 256));
  for (int32_t y = 0; y < screenH; ++y)
    blend::simd::WeightedSumRow(ScreenPixels.pixels + int64_t{y} * screenW, FromRow(y), ToRow(y), screenW, 256, w);
  return 1;
}

int32_t CEffectSimpleWipeMulti::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                     const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int64_t M = maxPos, t = pos;
  const int64_t h = std::max<int64_t>(M / 2, 1);
  // First half: FROM fades into the product of both; second half: out of it into TO.
  const bool first = t <= h;
  const int32_t u = static_cast<int32_t>(std::clamp<int64_t>((first ? t : M - t) * 256 / h, 0, 256));
  for (int32_t y = 0; y < screenH; ++y) {
    uint32_t* out = ScreenPixels.pixels + int64_t{y} * screenW;
    if (first) {
      blend::simd::TowardsProductRow(out, FromRow(y), ToRow(y), screenW, u);
    } else {
      blend::simd::TowardsProductRow(out, ToRow(y), FromRow(y), screenW, u);
    }
  }
  return 1;
}

}  // namespace tsumugi
