/*
 * Shared groundwork for effects that draw a layer's picture themselves. LayerPicture yields a
 * picture only when its buffers suit the wanted kind, the Clip functions cut the layer's rectangle
 * to what can be read and written, and the Key and Read functions describe the drawing for
 * CLayerDrawMemo. DrawMaskedRow and ShiftScreen write straight to the screen's pixels. The usual
 * path is picture first, then region, then pixels, as the later steps rely on the checks of the
 * earlier ones.
 */
#include "effects/library/LayerEffectSupport.h"

#include <cstring>

#include "effects/CAllEffect.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi::layerfx {

bool IsDrawable(const CPicture* p, EPictureKind kind) {
  if (!p || !p->loaded || !p->HasPixels() || p->width <= 0 || p->height <= 0) return false;
  const int64_t count = int64_t{p->width} * p->height;
  // An indexed picture takes one byte per pixel, others four: 640 x 480 needs 307200 or 1228800
  // bytes.
  if (p->pixelCapacity < count * (p->indexed ? 1 : 4)) return false;
  const bool maskOk = p->hasMask && p->mask && p->maskCapacity >= count;
  // A picture that claims a mask but has none, or one too small, is refused for every kind, even
  // those that ask for no mask.
  if (p->hasMask && !maskOk) return false;
  if (p->indexed && !p->palette) return false;
  switch (kind) {
    case EPictureKind::kAny: return true;
    case EPictureKind::k32: return !p->indexed;
    case EPictureKind::k32Masked: return !p->indexed && maskOk;
    case EPictureKind::kMasked: return maskOk;
  }
  return false;
}

CPicture* LayerPicture(CAllEffect* owner, const CLayerRecord& record, int32_t layer, EPictureKind kind) {
  // The range check must come before the table is indexed; a record whose picture is -1 has
  // nothing to draw.
  if (!owner || record.picture == -1 || layer < 0 || layer >= CAllEffect::kLayerCount) return nullptr;
  CPicture* p = owner->pictures[layer];
  return IsDrawable(p, kind) ? p : nullptr;
}

namespace {

// Keeps a clipped rectangle inside the screen as well, for a clip window that
// reaches past it, and inside the picture.
bool KeepInside(const CPicture& p, SRegion& r) {
  if (!ScreenPixels.pixels) return false;
  // Worked in 64 bits so that sums and differences of extreme coordinates cannot overflow.
  int64_t x = r.x, y = r.y, sx = r.srcX, sy = r.srcY, w = r.w, h = r.h;
  // Cutting the left side moves the source along with it: x -10, sx 0, w 100 becomes x 0, sx 10, w
  // 90.
  if (x < 0) {
    sx -= x;
    w += x;
    x = 0;
  }
  if (y < 0) {
    sy -= y;
    h += y;
    y = 0;
  }
  // A source that starts before the picture pushes the target right instead. This only raises x,
  // so the cut above still holds.
  if (sx < 0) {
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  // The size is limited last, when both origins are final; a result of zero or less means nothing
  // is visible.
  w = std::min({w, int64_t{ScreenPixels.width} - x, int64_t{p.width} - sx});
  h = std::min({h, int64_t{ScreenPixels.height} - y, int64_t{p.height} - sy});
  if (w <= 0 || h <= 0) return false;
  r = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(sx),
       static_cast<int32_t>(sy), static_cast<int32_t>(w), static_cast<int32_t>(h)};
  return true;
}

}  // namespace

// Works on its own copy of the request, so out is left untouched when this returns false.
bool ClipRequest(const CPicture& p, SRegion r, SRegion* out) {
  if (!p.Clip(&r.x, &r.y, &r.srcX, &r.srcY, &r.w, &r.h)) return false;
  if (!KeepInside(p, r)) return false;
  *out = r;
  return true;
}

bool ClipRequestToScreen(const CPicture& p, SRegion r, SRegion* out) {
  if (!p.ClipToScreen(&r.x, &r.y, &r.srcX, &r.srcY, &r.w, &r.h)) return false;
  if (!KeepInside(p, r)) return false;
  *out = r;
  return true;
}

SRegion ShownRequest(const CLayerRecord& record) {
  return {record.currentDest.x, record.currentDest.y, record.currentSource.x, record.currentSource.y,
          record.currentDest.w, record.currentDest.h};
}

// Cuts to the picture alone: the region may still reach past the screen, and whoever draws from it
// must cut the rest.
bool ClipShownToPicture(const CPicture& p, const CLayerRecord& record, SRegion* out) {
  SRegion r = ShownRequest(record);
  if (!p.ClipToPicture(&r.x, &r.y, &r.srcX, &r.srcY, &r.w, &r.h)) return false;
  *out = r;
  return true;
}

CPicture* ShownMaskedPicture(CAllEffect* owner, const CLayerRecord& record, int32_t layer, SRegion* shown) {
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::k32Masked);
  if (!p || !ScreenPixels.pixels || !ClipShownToPicture(*p, record, shown)) return nullptr;
  return p;
}

namespace {

// width x height pixels of the picture (and its mask) from (left, top).
CLayerDrawMemo::SRead PictureRead(const CPicture& picture, int64_t left, int64_t top, int64_t width,
                                  int64_t height) {
  CLayerDrawMemo::SRead read;
  read.pixels = picture.Pixels32();
  // A null mask tells the memo that there is none to compare or copy.
  read.mask = picture.hasMask ? picture.mask : nullptr;
  read.pitch = picture.width;
  read.left = left;
  read.top = top;
  read.width = width;
  read.height = height;
  return read;
}

}  // namespace

CLayerDrawMemo::SRead RegionRead(const CPicture& picture, const SRegion& r) {
  return PictureRead(picture, r.srcX, r.srcY, r.w, r.h);
}

// The address, size and mask flag identify the picture. Its contents are not part of the key; the
// memo compares those through the read.
std::vector<int64_t> PictureKey(const CPicture& picture, std::initializer_list<int64_t> values) {
  std::vector<int64_t> key = {int64_t(reinterpret_cast<intptr_t>(&picture)), picture.width, picture.height,
                              picture.hasMask ? 1 : 0};
  key.insert(key.end(), values);
  return key;
}

std::vector<int64_t> RegionKey(const CPicture& picture, const SRegion& r, std::initializer_list<int64_t> values) {
  std::vector<int64_t> key = PictureKey(picture, {r.x, r.y, r.srcX, r.srcY, r.w, r.h});
  key.insert(key.end(), values);
  return key;
}

// The layer is shown at its own scale, so the source rectangle takes its size from the
// destination.
CLayerDrawMemo::SRead ShownRead(const CPicture& picture, const CLayerRecord& record) {
  return ClippedRead(picture, record.currentSource.x, record.currentSource.y,
                     int64_t{record.currentSource.x} + record.currentDest.w,
                     int64_t{record.currentSource.y} + record.currentDest.h);
}

CLayerDrawMemo::SRead ClippedRead(const CPicture& picture, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  left = std::max<int64_t>(left, 0);
  top = std::max<int64_t>(top, 0);
  right = std::min<int64_t>(right, picture.width);
  bottom = std::min<int64_t>(bottom, picture.height);
  // Nothing of the picture is read, and the memo then knows the drawing by its key alone.
  if (right <= left || bottom <= top) return {};
  return PictureRead(picture, left, top, right - left, bottom - top);
}

CLayerDrawMemo::SRead WholeRead(const CPicture& picture) {
  return PictureRead(picture, 0, 0, picture.width, picture.height);
}

CLayerDrawMemo::SRead WholeRead(const CPicture* picture) {
  return picture ? WholeRead(*picture) : CLayerDrawMemo::SRead{};
}

// The base is included because it can choose the way of drawing, as CEffectTrans does between its
// two puts.
std::vector<int64_t> ShownKey(const CPicture& picture, const CLayerRecord& record,
                              std::initializer_list<int64_t> values) {
  const SLayerRect& d = record.currentDest;
  const SLayerRect& s = record.currentSource;
  std::vector<int64_t> key = PictureKey(picture, {record.base, d.x, d.y, d.w, d.h, s.x, s.y});
  key.insert(key.end(), values);
  return key;
}

bool ClipRegion(const CPicture& p, const CLayerRecord& record, SRegion* out) {
  return ClipRequest(p, ShownRequest(record), out);
}

void DrawMaskedRow(const CPicture& p, int64_t srcX, int64_t srcRow, int64_t w, int64_t screenX, int64_t screenRow,
                   int32_t t) {
  if (!ScreenPixels.pixels || !p.HasPixels() || !p.mask || p.indexed) return;
  if (screenRow < 0 || screenRow >= ScreenPixels.height || srcRow < 0 || srcRow >= p.height) return;
  // Columns c with both the screen column screenX + c and the picture column srcX + c present.
  const int64_t c0 = std::max({int64_t{0}, -screenX, -srcX});
  const int64_t c1 = std::min({w, int64_t{ScreenPixels.width} - screenX, int64_t{p.width} - srcX});
  if (c0 >= c1) return;
  uint32_t* d = ScreenPixels.pixels + screenRow * ScreenPixels.width + screenX;
  const int64_t at = srcRow * p.width + srcX;
  const uint32_t* s = p.Pixels32() + at;
  const uint8_t* m = p.mask + at;
  // t runs from 0 to 256, with 256 for full strength.
  const uint32_t weight = static_cast<uint32_t>(std::clamp(t, 0, 256));
  for (int64_t c = c0; c < c1; ++c) {
    const uint32_t tm = weight * m[c];
    // Reached only by weight 256 with mask 255, whose product is 65280. Blending with k 255 would
    // leave 1/256 of the screen's old colour, so the pixel is copied.
    if (tm > 65279) {
      d[c] = s[c];
      continue;
    }
    const uint32_t k = tm >> 8;
    // A product below 256 has no visible share, so the screen pixel is left alone.
    if (k == 0) continue;
    // Weight 128 with mask 255 gives k 127; source 200 over screen 100 then becomes (25400 +
    // 12900) >> 8 = 149.
    d[c] = PerChannel(s[c], d[c], [k](int32_t sc, int32_t dc) {
      return static_cast<int32_t>((k * sc + (256 - k) * dc) >> 8);
    });
  }
}

void ShiftScreen(int64_t dx, int64_t dy) {
  uint32_t* p = ScreenPixels.pixels;
  const int64_t w = ScreenPixels.width, h = ScreenPixels.height;
  if (!p || w <= 0 || h <= 0) return;
  // A shift by a full width or height leaves no overlap to move, and the screen stays as it is.
  if (dx >= w || -dx >= w || dy >= h || -dy >= h) return;
  if (dx == 0 && dy == 0) return;
  // Screen row y + dy takes row y moved by dx; rows are visited so that a
  // source row is read before it is written.
  const int64_t n = w - (dx < 0 ? -dx : dx);
  // For w 800 and dx -30, 770 columns move from column 30 to column 0; the strip uncovered on the
  // right keeps its old pixels.
  const int64_t fromX = dx < 0 ? -dx : 0, toX = dx > 0 ? dx : 0;
  const auto move = [&](int64_t y) {
    // With dy 0 source and target share a row and overlap, which memmove allows and memcpy does
    // not.
    std::memmove(p + (y + dy) * w + toX, p + y * w + fromX, static_cast<size_t>(n) * 4);
  };
  // Moving down goes from the bottom up: with h 600 and dy 10 the first move takes row 589 to row
  // 599. The other way round, rows would be overwritten before they were read.
  if (dy > 0) {
    for (int64_t y = h - 1 - dy; y >= 0; --y) move(y);
  } else {
    for (int64_t y = -dy; y < h; ++y) move(y);
  }
}

}  // namespace tsumugi::layerfx
