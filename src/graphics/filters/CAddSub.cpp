/*
 * Resolves three signed amounts once, then adds or subtracts them over the screen or a clipped
 * rectangle.
 */
#include "graphics/filters/CAddSub.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CAddSub* TheAddSub = nullptr;

namespace {

SAddSubBytes ResolveAmounts(int32_t r, int32_t g, int32_t b) {
  // Green is settled before blue, so (16, -9999, -9999) becomes (16, 16, 16).
  RepeatComponents(r, &g, &b, CAddSub::kRepeat);
  return MakeAddSubBytes(r, g, b);
}

}  // namespace

void CAddSub::Apply(int32_t r, int32_t g, int32_t b) {
  const SAddSubBytes bytes = ResolveAmounts(r, g, b);
  ForWholeScreen([&](uint32_t* p, size_t n) { AddSubRun(p, n, bytes); });
}

void CAddSub::ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
  const SAddSubBytes bytes = ResolveAmounts(r, g, b);
  // Apply takes the unresolved amounts and resolves them itself.
  ApplyFilterRect(
      x, y, w, h, [&] { Apply(r, g, b); }, [&](uint32_t* p, size_t n) { AddSubRun(p, n, bytes); });
}

}  // namespace tsumugi
