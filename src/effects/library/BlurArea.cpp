#include "effects/library/BlurArea.h"

#include <algorithm>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi::blurfx {

bool BlurAreaOf(const CPicture& p, const CLayerRecord& record, int32_t u, int32_t v, SBlurArea* out) {
  SBlurArea a;
  a.originX = int64_t{record.currentDest.x} - record.currentSource.x;
  a.originY = int64_t{record.currentDest.y} - record.currentSource.y;
  const int64_t l = std::max<int64_t>(p.opaqueLeft, 0), r = std::min<int64_t>(p.opaqueRight, p.width);
  const int64_t t = std::max<int64_t>(p.opaqueTop, 0), b = std::min<int64_t>(p.opaqueBottom, p.height);
  if (l >= r || t >= b) return false;
  a.rectLeft = a.originX + l;
  a.rectRight = a.originX + r;
  a.rectTop = a.originY + t;
  a.rectBottom = a.originY + b;
  // u / 2 columns more on the left and the rest of the kernel on the right; the
  // window reaches the same distances the other way, so every pixel of the
  // area sees at least one pixel of the rectangle.
  const int32_t growLeft = u / 2, growRight = u - 1 - u / 2, growTop = v / 2, growBottom = v - 1 - v / 2;
  a.beforeX = growRight;
  a.afterX = growLeft;
  a.beforeY = growBottom;
  a.afterY = growTop;
  const int64_t left = std::max<int64_t>(a.rectLeft - growLeft, 0);
  const int64_t right = std::min<int64_t>(a.rectRight + growRight, ScreenPixels.width);
  const int64_t top = std::max<int64_t>(a.rectTop - growTop, 0);
  const int64_t bottom = std::min<int64_t>(a.rectBottom + growBottom, ScreenPixels.height);
  if (left >= right || top >= bottom) return false;
  a.left = static_cast<int32_t>(left);
  a.right = static_cast<int32_t>(right);
  a.top = static_cast<int32_t>(top);
  a.bottom = static_cast<int32_t>(bottom);
  *out = a;
  return true;
}

std::vector<int64_t> AreaKey(const CPicture& p, const SBlurArea& a, int32_t u, int32_t v) {
  return {u,           v,          p.width,     p.height,     ScreenPixels.width, ScreenPixels.height,
          a.originX,   a.originY,  a.rectLeft,  a.rectTop,    a.rectRight,        a.rectBottom,
          a.left,      a.top,      a.right,     a.bottom,     a.beforeX,          a.afterX,
          a.beforeY,   a.afterY};
}

}  // namespace tsumugi::blurfx
