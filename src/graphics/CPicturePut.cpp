// The puts of CPicture: each clips the request, picks the blitter for the
// picture's kind and flags and hands it the clipped rectangle. Puts add no
// dirty rectangles; the caller does.
//
// Every put draws only from a picture it can read whole: loaded, with a pixel
// plane of width x height pixels of its kind, a mask plane of width x height
// bytes when the mask flag is set and a palette when it is indexed. Puts that
// read 32-bit pixels refuse indexed pictures. Every rectangle handed on lies
// inside the picture and inside the screen.
#include <algorithm>
#include <cstring>

#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "graphics/blitters/BlendRows.h"

namespace tsumugi {
namespace {

struct SPutRect {
  int32_t x, y, srcX, srcY, w, h;
};

bool Drawable(const CPicture& p) {
  if (!ScreenPixels.pixels || !p.loaded || !p.HasPixels() || p.width <= 0 || p.height <= 0) return false;
  const int64_t count = int64_t{p.width} * p.height;
  if (p.pixelCapacity < count * (p.indexed ? 1 : 4)) return false;
  if (p.hasMask && (!p.mask || p.maskCapacity < count)) return false;
  return !p.indexed || p.palette;
}

bool Drawable32(const CPicture& p) { return Drawable(p) && !p.indexed; }

// Keeps a rectangle already inside the clip window inside the screen too, for
// a clip window that reaches past the screen.
bool KeepOnScreen(SPutRect& r) {
  if (r.x < 0) {
    r.srcX -= r.x;
    r.w += r.x;
    r.x = 0;
  }
  if (r.y < 0) {
    r.srcY -= r.y;
    r.h += r.y;
    r.y = 0;
  }
  if (int64_t{r.x} + r.w > ScreenPixels.width) r.w = ScreenPixels.width - r.x;
  if (int64_t{r.y} + r.h > ScreenPixels.height) r.h = ScreenPixels.height - r.y;
  return r.w > 0 && r.h > 0;
}

// The standard clipping of the puts: to the opaque rectangle, then to the clip
// window and the picture's extent.
bool StandardClip(const CPicture& p, SPutRect& r) {
  if (!Drawable(p)) return false;
  if (!p.ClipToPicture(&r.x, &r.y, &r.srcX, &r.srcY, &r.w, &r.h)) return false;
  if (!p.ClipToScreen(&r.x, &r.y, &r.srcX, &r.srcY, &r.w, &r.h)) return false;
  return KeepOnScreen(r);
}

bool StandardClip32(const CPicture& p, SPutRect& r) { return !p.indexed && StandardClip(p, r); }

const uint8_t* MaskOrNull(const CPicture& p) { return p.hasMask ? p.mask : nullptr; }

// The rectangle of a cross-fade and each picture's source point in it.
struct SCrossFadeRect {
  int32_t x, y, w, h, srcXA, srcYA, srcXB, srcYB;
};

// Each picture's request clipped to its opaque rectangle; the union of the two
// destinations clipped to the clip window, the screen and both pictures'
// extents. The sources follow the destination, so both stay inside their
// pictures for every pixel of the result.
bool CrossFadeClip(const CPicture& a, const CPicture& b, int32_t x, int32_t y, int32_t srcXA, int32_t srcYA,
                   int32_t w, int32_t h, int32_t srcXB, int32_t srcYB, SCrossFadeRect* out) {
  SPutRect ra{x, y, srcXA, srcYA, w, h}, rb{x, y, srcXB, srcYB, w, h};
  if (!a.ClipToPicture(&ra.x, &ra.y, &ra.srcX, &ra.srcY, &ra.w, &ra.h)) return false;
  if (!b.ClipToPicture(&rb.x, &rb.y, &rb.srcX, &rb.srcY, &rb.w, &rb.h)) return false;
  int64_t x0 = std::min(ra.x, rb.x), y0 = std::min(ra.y, rb.y);
  int64_t x1 = std::max(int64_t{ra.x} + ra.w, int64_t{rb.x} + rb.w);
  int64_t y1 = std::max(int64_t{ra.y} + ra.h, int64_t{rb.y} + rb.h);
  // Destination x shows source x - x + srcX of each picture.
  auto limit = [](int64_t* lo, int64_t* hi, int64_t from, int64_t to) {
    *lo = std::max(*lo, from);
    *hi = std::min(*hi, to);
  };
  limit(&x0, &x1, std::max(ClipWindow.left, 0), std::min(ClipWindow.right, ScreenPixels.width));
  limit(&y0, &y1, std::max(ClipWindow.top, 0), std::min(ClipWindow.bottom, ScreenPixels.height));
  limit(&x0, &x1, int64_t{x} - srcXA, int64_t{x} - srcXA + a.width);
  limit(&y0, &y1, int64_t{y} - srcYA, int64_t{y} - srcYA + a.height);
  limit(&x0, &x1, int64_t{x} - srcXB, int64_t{x} - srcXB + b.width);
  limit(&y0, &y1, int64_t{y} - srcYB, int64_t{y} - srcYB + b.height);
  if (x0 >= x1 || y0 >= y1) return false;
  out->x = static_cast<int32_t>(x0);
  out->y = static_cast<int32_t>(y0);
  out->w = static_cast<int32_t>(x1 - x0);
  out->h = static_cast<int32_t>(y1 - y0);
  out->srcXA = static_cast<int32_t>(x0 - x + srcXA);
  out->srcYA = static_cast<int32_t>(y0 - y + srcYA);
  out->srcXB = static_cast<int32_t>(x0 - x + srcXB);
  out->srcYB = static_cast<int32_t>(y0 - y + srcYB);
  return true;
}

int64_t At(const CPicture& p, int32_t x, int32_t y) { return int64_t{y} * p.width + x; }

// The mask-times-percent row puts: each row drawn over the picture columns
// [from, to) that the row's limit leaves.
enum class ERowSide { kBelowLimit, kFromLimit };

void TransMaskPutRows(CPicture& p, int32_t x, int32_t y, int32_t w, int32_t h, const int32_t* limits, int percent,
                      ERowSide side) {
  if (!p.loaded || !p.hasMask || !limits) return;
  SPutRect r{x, y, 0, 0, w, h};
  if (!StandardClip32(p, r)) return;
  const int32_t u = blend::PercentWeight(percent);
  for (int32_t j = 0; j < r.h; ++j) {
    const int32_t row = r.srcY + j;  // the source starts at row 0: also the limit's index
    int64_t from = r.srcX, to = int64_t{r.srcX} + r.w;
    if (side == ERowSide::kBelowLimit) {
      to = std::min<int64_t>(to, limits[row]);
    } else {
      from = std::max<int64_t>(from, limits[row]);
    }
    if (from >= to) continue;
    uint32_t* d = ScreenPixels.pixels + int64_t{r.y + j} * ScreenPixels.width + (r.x + (from - r.srcX));
    const uint32_t* s = p.Pixels32() + At(p, static_cast<int32_t>(from), row);
    const uint8_t* m = p.mask + At(p, static_cast<int32_t>(from), row);
    const int32_t n = static_cast<int32_t>(to - from);
    if (u == 256) {
      blend::simd::MaskRow(d, s, m, n);
      continue;
    }
    // The mask scaled by the weight, k = (m u) >> 8, through the same blend.
    uint8_t k[512];
    for (int32_t i = 0; i < n; i += static_cast<int32_t>(sizeof k)) {
      const int32_t c = std::min<int32_t>(n - i, sizeof k);
      for (int32_t t = 0; t < c; ++t) k[t] = static_cast<uint8_t>((uint32_t{m[i + t]} * u) >> 8);
      blend::simd::MaskRow(d + i, s + i, k, c);
    }
  }
}

}  // namespace

int CPicture::Put(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag) {
  SPutRect r{x, y, srcX, srcY, w, h};
  if (!StandardClip(*this, r)) return 0;
  if (indexed) {
    // An indexed picture is keyed on its index, its mask plane aside.
    if (keyFlag) {
      if (!TheBlt256) return 0;
      TheBlt256->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Indices(), palette, width, height);
    } else {
      if (!TheBlt256Beta) return 0;
      TheBlt256Beta->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Indices(), palette, width, height);
    }
    return 1;
  }
  if (keyFlag && hasMask) {
    if (!TheMaskBlt) return 0;
    TheMaskBlt->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), mask, width, height);
  } else if (keyFlag) {
    if (!TheBlt) return 0;
    TheBlt->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), width, height);
  } else {
    if (!TheBltBeta) return 0;
    TheBltBeta->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), width, height);
  }
  return 1;
}

int CPicture::PutAll(int32_t x, int32_t y, int keyFlag) { return Put(x, y, 0, 0, width, height, keyFlag); }

void CPicture::TransPut0(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int percent) {
  SPutRect r{x, y, srcX, srcY, w, h};
  if (!TheTransLucentBlt0 || !StandardClip32(*this, r)) return;
  TheTransLucentBlt0->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), width, height, percent);
}

void CPicture::TransPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int percent) {
  SPutRect r{x, y, srcX, srcY, w, h};
  if (!TheTransLucentBlt || !StandardClip32(*this, r)) return;
  TheTransLucentBlt->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), width, height, percent);
}

int CPicture::TransMaskPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int percent) {
  SPutRect r{x, y, srcX, srcY, w, h};
  if (!hasMask || !loaded || !TheTransLucentBlt3 || !StandardClip32(*this, r)) return 0;
  TheTransLucentBlt3->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), mask, width, height, percent);
  return 1;
}

void CPicture::GreyPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag) {
  SPutRect r{x, y, srcX, srcY, w, h};
  const GreyBlitter* g = TheGreyBlitter;
  if (!g || !StandardClip(*this, r)) return;
  if (indexed) {
    if (keyFlag) {
      g->GreyBlt256Key(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Indices(), palette, width, height);
    } else {
      g->GreyBlt256(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Indices(), palette, width, height);
    }
  } else if (hasMask) {
    g->GreyMaskBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), mask, width, height);
  } else if (keyFlag) {
    g->GreyBltKey(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), width, height);
  } else {
    g->GreyBltBeta(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), width, height);
  }
}

void CPicture::RedPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int) {
  SPutRect r{x, y, srcX, srcY, w, h};
  const RedBlitter* red = TheRedBlitter;
  if (!red || !StandardClip(*this, r)) return;
  if (indexed) {
    red->RedBlt256Key(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Indices(), palette, width, height);
  } else if (hasMask) {
    red->RedMaskBlt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), mask, width, height);
  } else {
    red->RedBltKey(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), width, height);
  }
}

void CPicture::AddPut(int32_t x, int32_t y, int32_t, int32_t, int32_t w, int32_t h) {
  SPutRect r{x, y, 0, 0, w, h};
  if (!TheAddBlt || !StandardClip32(*this, r)) return;
  TheAddBlt->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), width, height);
}

void CPicture::StretchPut(int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, int32_t srcX, int32_t srcY,
                          int32_t srcW, int32_t srcH, int percent, int keyFlag) {
  // The blitter clips the destination to the screen and checks the source span.
  if (!TheStretchBlt || !Drawable32(*this)) return;
  TheStretchBlt->Blt(Pixels32(), MaskOrNull(*this), keyFlag, percent, dstX, dstY, srcX, srcY, dstW, dstH, srcW, srcH,
                     width, height);
}

void CPicture::ColorAddPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag,
                           int32_t red, int32_t green, int32_t blue, int percent) {
  SPutRect r{x, y, srcX, srcY, w, h};
  if (!TheColorAddBlt || !StandardClip32(*this, r)) return;
  TheColorAddBlt->Blt(r.x, r.y, r.srcX, r.srcY, r.w, r.h, Pixels32(), MaskOrNull(*this), width, height, keyFlag, red,
                      green, blue, percent);
}

int CPicture::ChangeTransPut(int32_t x, int32_t y, int32_t srcXA, int32_t srcYA, int32_t w, int32_t h,
                             int percentA, int percentB, CPicture* b, int32_t srcXB, int32_t srcYB) {
  if (!b || indexed || b->indexed) return 0;
  if (!hasMask || !b->hasMask) return ChangeTransPutNoMask(x, y, srcXA, srcYA, w, h, percentA, percentB, b, srcXB, srcYB);
  SCrossFadeRect r;
  if (!TheChangeTransLucentBlt || !Drawable(*this) || !Drawable(*b) ||
      !CrossFadeClip(*this, *b, x, y, srcXA, srcYA, w, h, srcXB, srcYB, &r))
    return 0;
  const int64_t atA = At(*this, r.srcXA, r.srcYA), atB = At(*b, r.srcXB, r.srcYB);
  TheChangeTransLucentBlt->BltMask(r.x, r.y, r.w, r.h, Pixels32() + atA, b->Pixels32() + atB, mask + atA,
                                   b->mask + atB, width, height, b->width, b->height, percentA, percentB);
  return 1;
}

int CPicture::ChangeTransPutNoMask(int32_t x, int32_t y, int32_t srcXA, int32_t srcYA, int32_t w, int32_t h,
                                   int percentA, int percentB, CPicture* b, int32_t srcXB, int32_t srcYB) {
  // Both pictures of one kind: indices through both palettes, or 32-bit pixels.
  SCrossFadeRect r;
  if (!b || indexed != b->indexed || !TheChangeTransLucentBlt || !Drawable(*this) || !Drawable(*b) ||
      !CrossFadeClip(*this, *b, x, y, srcXA, srcYA, w, h, srcXB, srcYB, &r))
    return 0;
  const int64_t atA = At(*this, r.srcXA, r.srcYA), atB = At(*b, r.srcXB, r.srcYB);
  if (indexed) {
    TheChangeTransLucentBlt->Blt256(r.x, r.y, r.w, r.h, Indices() + atA, b->Indices() + atB, palette, b->palette,
                                    width, height, b->width, b->height, percentA, percentB);
  } else {
    TheChangeTransLucentBlt->Blt(r.x, r.y, r.w, r.h, Pixels32() + atA, b->Pixels32() + atB, width, height, b->width,
                                 b->height, percentA, percentB);
  }
  return 1;
}

void CPicture::RasterPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag,
                         const int32_t* offsets) {
  // With the key flag the rows go through the mask, or, on a picture without
  // one, skip the key colour (pixel (0, 0)) as the other keyed puts do.
  if (!offsets || !Drawable32(*this)) return;
  const uint32_t key = Pixels32()[0];
  const int64_t sw = ScreenPixels.width;
  for (int32_t i = 0; i < h; ++i) {
    const int64_t screenRow = int64_t{y} + i, row = int64_t{srcY} + i;
    if (screenRow < 0 || screenRow >= ScreenPixels.height || row < 0 || row >= height) continue;
    // Row i starts at screen column x + offsets[i]; its columns k are kept
    // where both the screen column and the picture column exist.
    const int64_t left = int64_t{x} + offsets[i];
    const int64_t k0 = std::max({int64_t{0}, -left, -int64_t{srcX}});
    const int64_t k1 = std::min({int64_t{w}, sw - left, int64_t{width} - srcX});
    if (k0 >= k1) continue;
    uint32_t* d = ScreenPixels.pixels + screenRow * sw + left + k0;
    const int64_t at = row * width + srcX + k0;
    const int32_t n = static_cast<int32_t>(k1 - k0);
    if (keyFlag && hasMask) {
      blend::simd::Mask255Row(d, Pixels32() + at, mask + at, n);
    } else if (keyFlag) {
      blend::simd::KeyRow(d, Pixels32() + at, n, key);
    } else {
      std::memcpy(d, Pixels32() + at, static_cast<size_t>(n) * 4);
    }
  }
}

void CPicture::TransMaskPutRowsTo(int32_t x, int32_t y, int32_t, int32_t, int32_t w, int32_t h, int32_t,
                                  const int32_t* limits, int percent) {
  TransMaskPutRows(*this, x, y, w, h, limits, percent, ERowSide::kBelowLimit);
}

void CPicture::TransMaskPutRowsFrom(int32_t x, int32_t y, int32_t, int32_t, int32_t w, int32_t h, int32_t,
                                    const int32_t* limits, int percent) {
  TransMaskPutRows(*this, x, y, w, h, limits, percent, ERowSide::kFromLimit);
}

void CPicture::OverrapPut(CPicture* b, int percent, const int32_t* offsetA, const int32_t* offsetB) {
  if (!b || !TheOverrapBlt || !Drawable32(*this) || !Drawable32(*b)) return;
  const int32_t p = std::clamp(percent, 0, 100);
  const int32_t xA = offsetA ? offsetA[0] : 0, yA = offsetA ? offsetA[1] : 0;
  const int32_t xB = offsetB ? offsetB[0] : 0, yB = offsetB ? offsetB[1] : 0;
  // The blitter refuses negative offsets and pictures that do not cover the screen.
  TheOverrapBlt->BltPictures(Pixels32(), b->Pixels32(), 100 - p, p, xA, yA, width, height, xB, yB, b->width,
                             b->height);
}

}  // namespace tsumugi
