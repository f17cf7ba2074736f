/*
 * Inverts red, green and blue by XOR, so a second pass over the same pixels restores them.
 */
#include "graphics/filters/CNega.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CNega* TheNega = nullptr;

namespace {
void NegaRun(uint32_t* p, size_t n) { XorRun(p, n, 0x00FFFFFF); }
}  // namespace

void CNega::Apply() { ForWholeScreen(NegaRun); }

void CNega::ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  ApplyFilterRect(x, y, w, h, [this] { Apply(); }, NegaRun);
}

}  // namespace tsumugi
