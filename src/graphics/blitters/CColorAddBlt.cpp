/*
 * Puts a picture offset by a colour. The mode, key, colour offset and weight are settled once in a
 * row description, which ColorAddRow then applies to each row.
 */
#include "graphics/blitters/CColorAddBlt.h"

#include "graphics/blitters/BlendRows.h"

namespace tsumugi {

CColorAddBlt* TheColorAddBlt = nullptr;

void CColorAddBlt::Blt(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h,
                       const uint32_t* pixels, const uint8_t* mask, int32_t pitch, int32_t height, int keyFlag,
                       int32_t red, int32_t green, int32_t blue, int32_t percent) const {
  if (!pixels) return;
  blend::SColorAddRow how;
  // The key flag decides first: without it a given mask is ignored.
  how.mode = !keyFlag ? blend::EColorAddMode::kPlain
             : mask   ? blend::EColorAddMode::kMasked
                      : blend::EColorAddMode::kKey;
  // The key is the picture's pixel (0, 0), whatever srcX and srcY are.
  how.key = pixels[0];
  how.offset = blend::MakeColorOffset(red, green, blue);
  how.weight = blend::PercentWeight(percent);
  const bool masked = how.mode == blend::EColorAddMode::kMasked;
  blend::ForEachRow(dstX, dstY, srcX, srcY, w, h, pitch, height, [&](uint32_t* d, int64_t at, int32_t n) {
    // Outside the masked mode mask may be null, so no offset is added to it.
    blend::simd::ColorAddRow(d, pixels + at, masked ? mask + at : nullptr, n, how);
  });
}

}  // namespace tsumugi
