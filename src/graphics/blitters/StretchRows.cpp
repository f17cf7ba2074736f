#include "graphics/blitters/StretchRows.h"

#include <cstring>
#include <memory>
#include <new>

#include "graphics/ScreenPixels.h"

namespace tsumugi::blend {

int64_t StretchStep(int32_t srcSize, int32_t dstSize) {
  const int64_t num = int64_t{srcSize} * 65536;
  int64_t q = num / dstSize;
  if (num % dstSize != 0 && (num < 0) != (dstSize < 0)) --q;
  return q;
}

namespace {

enum class EStretchMode { kOpaque, kKeyed, kMasked, kWeighted };

}  // namespace

void StretchBlit(const SStretchRequest& r) {
  if (!ScreenPixels.pixels || !r.pixels || r.width <= 0 || r.height <= 0) return;
  if (r.srcX < 0 || r.srcX >= r.width || r.srcY < 0 || r.srcY >= r.height) return;
  if (r.srcW == 0 || r.srcH == 0 || r.dstW <= 0 || r.dstH <= 0) return;
  const int64_t endX = int64_t{r.srcX} + r.srcW, endY = int64_t{r.srcY} + r.srcH;
  if (r.srcW > 0 ? endX > r.width : endX < 0) return;
  if (r.srcH > 0 ? endY > r.height : endY < 0) return;

  // The destination clipped to the screen; clipped columns and rows advance
  // the source position as if drawn.
  const int64_t sw = ScreenPixels.width, sh = ScreenPixels.height;
  const int64_t x0 = r.dstX < 0 ? 0 : r.dstX, y0 = r.dstY < 0 ? 0 : r.dstY;
  const int64_t x1 = int64_t{r.dstX} + r.dstW < sw ? int64_t{r.dstX} + r.dstW : sw;
  const int64_t y1 = int64_t{r.dstY} + r.dstH < sh ? int64_t{r.dstY} + r.dstH : sh;
  if (x0 >= x1 || y0 >= y1) return;
  const int64_t stepX = StretchStep(r.srcW, r.dstW), stepY = StretchStep(r.srcH, r.dstH);
  const int64_t startX = int64_t{r.srcX} * 65536 + (x0 - r.dstX) * stepX;
  int64_t posY = int64_t{r.srcY} * 65536 + (y0 - r.dstY) * stepY;

  // The positions move one way only, so the columns that sample inside the
  // picture are one run [first, last).
  int64_t first = -1, last = -1;
  for (int64_t x = x0, pos = startX; x < x1; ++x, pos += stepX) {
    const int64_t col = pos >> 16;
    if (col < 0 || col >= r.width) continue;
    if (first < 0) first = x;
    last = x + 1;
  }
  if (first < 0) return;
  const int64_t startCol = startX + (first - x0) * stepX;

  const int32_t percent = r.percent < 0 ? 0 : r.percent > 100 ? 100 : r.percent;
  const uint32_t a = static_cast<uint32_t>(PercentWeight(percent));
  const uint32_t key = r.pixels[0];
  EStretchMode mode = EStretchMode::kOpaque;
  if (r.keyFlag) {
    if (percent != 100 || (r.offset && !r.mask)) {
      mode = EStretchMode::kWeighted;
    } else {
      mode = r.mask ? EStretchMode::kMasked : EStretchMode::kKeyed;
    }
  }

  // Each sampled picture row is gathered and prepared once (its pixels with
  // the offset applied, the skip and weight bytes) and drawn on every screen
  // row that samples it.
  const int64_t n = last - first;
  std::unique_ptr<uint32_t[]> rowPixels(new (std::nothrow) uint32_t[n]);
  std::unique_ptr<uint8_t[]> rowBytes(new (std::nothrow) uint8_t[2 * n]);
  if (!rowPixels || !rowBytes) return;
  uint32_t* px = rowPixels.get();
  uint8_t* skip = rowBytes.get();
  uint8_t* weight = skip + n;
  const int32_t count = static_cast<int32_t>(n);
  int64_t preparedRow = -1;
  for (int64_t y = y0; y < y1; ++y, posY += stepY) {
    const int64_t row = posY >> 16;
    if (row < 0 || row >= r.height) continue;
    if (row != preparedRow) {
      const uint32_t* s = r.pixels + row * r.width;
      const uint8_t* m = r.mask ? r.mask + row * r.width : nullptr;
      int64_t pos = startCol;
      for (int64_t k = 0; k < n; ++k, pos += stepX) {
        const int64_t col = pos >> 16;
        px[k] = s[col];
        if (m && mode != EStretchMode::kOpaque) skip[k] = m[col];
      }
      if (mode == EStretchMode::kWeighted) {
        // Skipped where the mask is 0 or the pixel (before any offset) is the
        // key; blended by (m a) >> 8 or a, a keyed pixel at 100 % copied.
        for (int64_t k = 0; k < n; ++k) {
          if (m) {
            weight[k] = static_cast<uint8_t>((skip[k] * a) >> 8);
          } else {
            skip[k] = px[k] != key ? 255 : 0;
            weight[k] = static_cast<uint8_t>(percent == 100 ? 255 : a);
          }
        }
      }
      if (r.offset) simd::OffsetRow(px, px, count, *r.offset);
      preparedRow = row;
    }
    uint32_t* d = ScreenPixels.pixels + y * sw + first;
    switch (mode) {
      case EStretchMode::kOpaque:
        std::memcpy(d, px, static_cast<size_t>(n) * 4);
        break;
      case EStretchMode::kKeyed:
        simd::KeyRow(d, px, count, key);
        break;
      case EStretchMode::kMasked:
        simd::Mask255Row(d, px, skip, count);
        break;
      case EStretchMode::kWeighted:
        simd::Mask255WeightRow(d, px, skip, weight, count);
        break;
    }
  }
}

}  // namespace tsumugi::blend
