// What the colour, translucency and motion effects share: finding a layer's
// picture in a drawable state, the part of it a layer shows clipped to the
// picture and the screen, per-channel pixel arithmetic and the in-place shift
// of the whole screen.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/CLayerRecord.h"
#include "effects/library/CLayerDrawMemo.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

class CAllEffect;

namespace layerfx {

// A rectangle handed to the drawing code: screen (x, y), picture (srcX, srcY),
// size w x h; inside both the screen and the picture.
struct SRegion {
  int32_t x = 0;
  int32_t y = 0;
  int32_t srcX = 0;
  int32_t srcY = 0;
  int32_t w = 0;
  int32_t h = 0;
};

enum class EPictureKind {
  kAny,       // 32-bit or indexed
  k32,        // 32-bit pixels
  k32Masked,  // 32-bit pixels with a mask plane
  kMasked,    // a mask plane, pixels of either kind
};

// The picture a layer shows when its record has one (picture field not -1),
// it is loaded with complete planes and of the kind asked for; else null.
CPicture* LayerPicture(CAllEffect* owner, const CLayerRecord& record, int32_t layer, EPictureKind kind);
// The same test for any picture (a layer picture used by another layer's effect).
bool IsDrawable(const CPicture* picture, EPictureKind kind);

// The record's current source (x, y) and current destination (x, y, w, h) as
// a request.
SRegion ShownRequest(const CLayerRecord& record);
// That request clipped to the picture's opaque rectangle only; the screen is
// left to the caller. False when nothing is left.
bool ClipShownToPicture(const CPicture& picture, const CLayerRecord& record, SRegion* out);
// The same request clipped to the picture's opaque rectangle, then to the
// screen. False when nothing is left.
bool ClipRegion(const CPicture& picture, const CLayerRecord& record, SRegion* out);

// The values that tell a picture (which one, its size, whether it has a mask)
// followed by the values given: the start of every drawing key.
std::vector<int64_t> PictureKey(const CPicture& picture, std::initializer_list<int64_t> values);
// The pixels (and mask) of the picture's rectangle [left, right) x [top, bottom)
// that lie inside it.
CLayerDrawMemo::SRead ClippedRead(const CPicture& picture, int64_t left, int64_t top, int64_t right, int64_t bottom);
// What a layer's picture drawn over the region reads of it, and the values
// that fix the drawing (the region, the picture and its size, the extra
// values given), for a CLayerDrawMemo.
CLayerDrawMemo::SRead RegionRead(const CPicture& picture, const SRegion& r);
std::vector<int64_t> RegionKey(const CPicture& picture, const SRegion& r, std::initializer_list<int64_t> values);
// The same for a put of the whole shown rectangle left to the picture's own
// clipping: it reads the shown source rectangle inside the picture, and the
// key holds the shown rectangle and the base flag.
CLayerDrawMemo::SRead ShownRead(const CPicture& picture, const CLayerRecord& record);
// Every pixel (and mask value) of a 32-bit picture.
CLayerDrawMemo::SRead WholeRead(const CPicture& picture);
// The same, nothing for no picture.
CLayerDrawMemo::SRead WholeRead(const CPicture* picture);
std::vector<int64_t> ShownKey(const CPicture& picture, const CLayerRecord& record,
                              std::initializer_list<int64_t> values);
// The layer's masked 32-bit picture, with the part it shows clipped to the
// picture's opaque rectangle only (the screen is left to the caller); null
// when there is no such picture, nothing of it is shown or there is no screen.
CPicture* ShownMaskedPicture(CAllEffect* owner, const CLayerRecord& record, int32_t layer, SRegion* shown);
// A given request clipped the same way.
bool ClipRequest(const CPicture& picture, SRegion request, SRegion* out);
// A given request clipped to the screen only (not to the opaque rectangle).
bool ClipRequestToScreen(const CPicture& picture, SRegion request, SRegion* out);

// One row of a masked 32-bit picture, w pixels from (srcX, srcRow), drawn
// with its left end at screen (screenX, screenRow) and clipped to the screen
// and the picture: where t x m exceeds 65279 the pixel is copied, else with
// k = (t x m) >> 8 > 0 the screen becomes (k s + (256 - k) d) >> 8.
void DrawMaskedRow(const CPicture& p, int64_t srcX, int64_t srcRow, int64_t w, int64_t screenX, int64_t screenRow,
                   int32_t t);

// Calls f(source pixel, mask value, screen pixel, i, j) for every pixel of a
// masked 32-bit picture's region whose mask value is not 0, (i, j) its place
// from the region's top-left corner; the region lies inside the picture and
// the screen.
template <typename F>
inline void ForEachMaskedPixel(const CPicture& p, const SRegion& r, F f) {
  for (int32_t j = 0; j < r.h; ++j) {
    uint32_t* d = ScreenPixels.pixels + int64_t{r.y + j} * ScreenPixels.width + r.x;
    const int64_t at = int64_t{r.srcY + j} * p.width + r.srcX;
    const uint32_t* s = p.Pixels32() + at;
    const uint8_t* m = p.mask + at;
    for (int32_t i = 0; i < r.w; ++i) {
      const uint32_t a = m[i];
      if (a != 0) f(s[i], a, d[i], i, j);
    }
  }
}

// Moves the whole screen buffer in place by (dx, dy), positive right and down;
// the parts left uncovered keep what they showed. A shift of the whole width
// or height or more does nothing.
void ShiftScreen(int64_t dx, int64_t dy);

// The channel of v at bit `shift`.
inline int32_t Channel(uint32_t v, int shift) { return static_cast<int32_t>((v >> shift) & 0xFF); }
// The pixel with red, green and blue replaced, its fourth byte taken from keep.
inline uint32_t WithChannels(uint32_t keep, int32_t r, int32_t g, int32_t b) {
  return (keep & 0xFF000000u) | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}
// Applies f (source channel, screen channel) -> new channel to red, green and
// blue; the screen's fourth byte stays.
template <typename F>
inline uint32_t PerChannel(uint32_t source, uint32_t screen, F f) {
  return WithChannels(screen, f(Channel(source, 16), Channel(screen, 16)), f(Channel(source, 8), Channel(screen, 8)),
                      f(Channel(source, 0), Channel(screen, 0)));
}

// Low byte of a colour word, as the fills take it.
inline int32_t LowByte(int32_t v) { return v & 0xFF; }
// x * 256, held within int32 (the percent curves run on percent x 256).
inline int32_t Times256(int32_t v) { return SaturateInt32(int64_t{v} * 256); }
// A double held within int32 before it is truncated.
inline int32_t TruncToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace layerfx
}  // namespace tsumugi
