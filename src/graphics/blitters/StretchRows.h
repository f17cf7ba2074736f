// The nearest-neighbour scaled put shared by CStretchBlt and CStretchAddSubBlt.
#pragma once

#include <cstdint>

#include "graphics/blitters/BlendRows.h"

namespace tsumugi::blend {

struct SStretchRequest {
  const uint32_t* pixels = nullptr;
  const uint8_t* mask = nullptr;  // width x height bytes, or null
  int keyFlag = 0;
  int32_t percent = 100;
  int32_t dstX = 0, dstY = 0, srcX = 0, srcY = 0;
  int32_t dstW = 0, dstH = 0, srcW = 0, srcH = 0;
  int32_t width = 0, height = 0;          // the picture's
  const SColorOffset* offset = nullptr;  // applied to every sampled pixel, or null
};

// srcSize / dstSize in 16.16 fixed point: the floor of the exact quotient
// (integer part the floor, fraction truncated); negative for a mirrored source.
int64_t StretchStep(int32_t srcSize, int32_t dstSize);

// Nothing is drawn unless the source span lies inside the picture; the
// destination is clipped to the screen (not to the clip window).
void StretchBlit(const SStretchRequest& r);

}  // namespace tsumugi::blend
