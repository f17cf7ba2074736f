/*
 * Runs the grey conversion over the whole screen or the rows of a clipped rectangle.
 */
#include "graphics/filters/CGrey.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CGrey* TheGrey = nullptr;

void CGrey::Apply() { ForWholeScreen(GreyRun); }

void CGrey::ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  ApplyFilterRect(x, y, w, h, [this] { Apply(); }, GreyRun);
}

}  // namespace tsumugi
