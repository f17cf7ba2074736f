#include "graphics/blitters/CTransLucentBlt.h"

#include "graphics/blitters/CTransLucentBlt0.h"

namespace tsumugi {

CTransLucentBlt* TheTransLucentBlt = nullptr;

void CTransLucentBlt::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                          const uint32_t* pixels, int32_t pitch, int32_t height, int32_t percent) const {
  // The same blend as CTransLucentBlt0; the two exist for their callers.
  CTransLucentBlt0().Blt(dstX, dstY, srcX, srcY, w, h, pixels, pitch, height, percent);
}

}  // namespace tsumugi
