// The area the picture blurs write and the windows they average: the picture's
// opaque rectangle at the layer's place, grown by the kernel and clipped to the
// screen.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CLayerRecord.h"

namespace tsumugi {

class CPicture;

namespace blurfx {

struct SBlurArea {
  // Screen position of picture pixel (0, 0).
  int64_t originX = 0, originY = 0;
  // The opaque rectangle on the screen, right and bottom exclusive.
  int64_t rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;
  // The output area on the screen, right and bottom exclusive.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  // The window of output pixel (x, y): columns x - before .. x + after, rows likewise.
  int32_t beforeX = 0, afterX = 0, beforeY = 0, afterY = 0;
};

// False when nothing of the area is on the screen.
bool BlurAreaOf(const CPicture& p, const CLayerRecord& record, int32_t u, int32_t v, SBlurArea* out);

// Everything besides the picture's pixels that a picture blur's result is
// computed from: the kernel, the area, the picture's size and the screen's.
std::vector<int64_t> AreaKey(const CPicture& p, const SBlurArea& a, int32_t u, int32_t v);

}  // namespace blurfx
}  // namespace tsumugi
