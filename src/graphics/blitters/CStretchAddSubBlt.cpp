/*
 * Scales a picture onto the screen with a colour offset, by packing the arguments and the offset
 * into one request for StretchBlit.
 */
#include "graphics/blitters/CStretchAddSubBlt.h"

#include "graphics/blitters/StretchRows.h"

namespace tsumugi {

CStretchAddSubBlt* TheStretchAddSubBlt = nullptr;

void CStretchAddSubBlt::Blt(const uint32_t* pixels, const uint8_t* mask, int keyFlag, int32_t percent, int32_t red,
                            int32_t green, int32_t blue, int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY,
                            int32_t dstW, int32_t dstH, int32_t srcW, int32_t srcH, int32_t width,
                            int32_t height) const {
  // The request holds this local's address, so it must stay alive until StretchBlit returns.
  const blend::SColorOffset offset = blend::MakeColorOffset(red, green, blue);
  blend::StretchBlit({pixels, mask, keyFlag, percent, dstX, dstY, srcX, srcY, dstW, dstH, srcW, srcH, width, height,
                      &offset});
}

}  // namespace tsumugi
