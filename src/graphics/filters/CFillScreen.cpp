/*
 * Packs one colour and writes it to every pixel of the screen or of a clipped rectangle.
 */
#include "graphics/filters/CFillScreen.h"

#include "graphics/filters/FilterRect.h"

namespace tsumugi {

CFillScreen* TheFillScreen = nullptr;

void CFillScreen::Apply(int32_t r, int32_t g, int32_t b) {
  RepeatComponents(r, &g, &b, -1);
  const uint32_t colour = PackColour(r, g, b);
  ForWholeScreen([&](uint32_t* p, size_t n) { FillRun(p, n, colour); });
}

void CFillScreen::ApplyRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b) {
  RepeatComponents(r, &g, &b, -1);
  const uint32_t colour = PackColour(r, g, b);
  // Apply repeats the components again, which changes nothing once they are resolved.
  ApplyFilterRect(x, y, w, h, [&] { Apply(r, g, b); }, [&](uint32_t* p, size_t n) { FillRun(p, n, colour); });
}

}  // namespace tsumugi
