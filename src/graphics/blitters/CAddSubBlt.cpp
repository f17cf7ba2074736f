/*
 * Passes each row of a picture, with its mask if there is one, to the add or subtract kernel, with
 * the percent turned into 256ths.
 */
#include "graphics/blitters/CAddSubBlt.h"

#include <algorithm>

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CAddSubBlt* TheAddSubBlt = nullptr;

void CAddSubBlt::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                     const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height,
                     int32_t percent) const {
  if (!pixels || percent == 0) return;
  // 64 bits: any int32 percent keeps its sign and magnitude.
  const int32_t a = static_cast<int32_t>(std::clamp<int64_t>(int64_t{percent} * 256 / 100, -65280, 65280));
  // One offset serves picture and mask, so both need the same layout.
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    blend::simd::AddSubRow(d, pixels + at, mask ? mask + at : nullptr, n, a);
  });
}

}  // namespace tsumugi
