/*
 * Draws a full-screen picture as the mean of a sliding window of source pixels along one axis.
 * Start stores the parameters, and Print turns the curve's progress into a window width B and a
 * range r0..r1 of window starts. Each screen row or column maps to a start in that range, and
 * running channel sums make the cost per pixel independent of B. This relies on the start moving
 * by at most one source pixel per screen pixel.
 */
#include "effects/collection/CEffectSlash.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// The mean of a window from its four channel sums: ((sum >> 1) n >> 16) << 1
// per channel, at most 255.
inline uint32_t Mean(const uint32_t* sum, uint32_t n) {
  // n is about 65536 / B, so the multiply and shift replace a division. With B 4 and four pixels
  // of 200, the sum is 800, n is 16384, and 400 * 16384 >> 16 is 100, doubled to 200. Results are
  // always even.
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    const uint32_t v = std::min<uint32_t>((((sum[c] >> 1) * n) >> 16) << 1, 255);
    out |= v << (8 * c);
  }
  return out;
}
inline void Add(uint32_t* sum, uint32_t px) {
  for (int c = 0; c < 4; ++c) sum[c] += px >> (8 * c) & 0xFF;
}
inline void Sub(uint32_t* sum, uint32_t px) {
  // Only pixels that were added before may be taken out, or the unsigned sums would wrap.
  for (int c = 0; c < 4; ++c) sum[c] -= px >> (8 * c) & 0xFF;
}

}  // namespace

CEffectSlash::CEffectSlash(CAllEffect* owner) : CCommonEffect(owner) {
  work_.resize(static_cast<size_t>(std::max(ScreenPixels.width, 1)) * 4 + 32);
}

int CEffectSlash::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 20);
  p[1] = Param(count, params, 1, 0);
  p[2] = Param(count, params, 2, 0);
  p[3] = Param(count, params, 3, 0);
  const int32_t given = Param(count, params, 4, 32);
  p[4] = std::clamp(given, 1, 255);
  // The margin in p[5] stays at least 4 above the blur width, which keeps the offset E plus the
  // window inside the axis. Its default follows the unclamped value: 32 gives 36, while 300 gives
  // 304 beside a width of 255.
  p[5] = std::max(Param(count, params, 5, SaturateInt32(int64_t{given} + 4)), p[4] + 4);
  StartRecord(record, kNumber, p[0]);
  return 1;
}

int CEffectSlash::End(CLayerRecord&, int32_t) { return 1; }

int CEffectSlash::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectSlash::Print(CLayerRecord& record, int32_t layer) {
  if (layer == -1) layer = 0;
  const int32_t* p = record.area;
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  const int32_t direction = p[1];
  int32_t P = std::clamp(GetCurveValue(record.frame, record.total, 0, 100, p[3], p[2]), 0, 100);
  // Other directions have no stretch of their own: the picture stands as it is.
  if (direction < 0 || direction > 3) P = 0;
  if (record.picture == -1 || !owner || !ScreenPixels.pixels || w <= 0 || h <= 0) return;
  CPicture* picture = owner->GetLayerPicture(layer);
  if (!picture || !picture->loaded || picture->indexed || !picture->HasPixels()) return;
  const int32_t px = record.currentDest.x, py = record.currentDest.y;
  // The picture must cover the whole screen from its current position, because the loops below
  // read it without clipping.
  if (picture->width < w || picture->height < h || px > 0 || py > 0) return;
  if (-int64_t{px} + w > picture->width || -int64_t{py} + h > picture->height) return;
  const bool vertical = direction == 0 || direction == 1;
  const int32_t axis = vertical ? h : w;
  const int32_t S = std::max<int32_t>(0, SaturateInt32(int64_t{axis} - p[5]));
  const int32_t E = std::min<int32_t>(S, std::max<int32_t>(0, static_cast<int32_t>(int64_t{S} * P / 100)));
  // The window never reaches past the axis, so a blur wider than the screen
  // still reads inside the picture.
  const int32_t B = std::min({p[4] * P / 100, 256, axis});
  // A window of one pixel is no blur, so the picture goes out unstretched. With p[4] 32 this lasts
  // up to P 6 (192 / 100 = 1); at 7 the blur and the stretch set in together.
  if (B <= 1) {
    picture->Put(px, py, 0, 0, picture->width, picture->height, 0);
    return;
  }
  int32_t r0 = 0, r1 = 0;
  // The range of starts shrinks toward the bottom, top, right or left end. With h 480, p[4] 32,
  // p[5] 36 and P 50, S is 444, E 222 and B 16, so direction 0 runs from 222 to 464.
  switch (direction) {
    case 0: r0 = E, r1 = h - B; break;
    case 1: r0 = 0, r1 = h - E - B; break;
    case 2: r0 = E, r1 = w - B; break;
    default: r0 = 0, r1 = w - E - B; break;
  }
  // r1 - r0 is smaller than the axis, so neighbouring results differ by 0 or 1. The single Sub and
  // Add per step depend on that.
  const auto m = [&](int32_t k) { return k < 0 ? r0 : r0 + static_cast<int32_t>(int64_t{k} * (r1 - r0) / axis); };
  const uint32_t n = static_cast<uint32_t>(std::min(65536 / B, 32767));
  const uint32_t* src = picture->Pixels32() + int64_t{-py} * picture->width + (-px);
  const int64_t pitch = picture->width;
  uint32_t* screen = ScreenPixels.pixels;

  if (vertical) {
    if (work_.size() < static_cast<size_t>(w) * 4) work_.resize(static_cast<size_t>(w) * 4);
    uint32_t* sums = work_.data();
    std::fill(sums, sums + static_cast<size_t>(w) * 4, 0u);
    int32_t first = m(-1);
    for (int32_t k = 0; k < B; ++k) {
      const uint32_t* row = src + (first + k) * pitch;
      for (int32_t x = 0; x < w; ++x) Add(sums + 4 * x, row[x]);
    }
    for (int32_t j = 0; j < h; ++j) {
      uint32_t* out = screen + int64_t{j} * w;
      for (int32_t x = 0; x < w; ++x) out[x] = Mean(sums + 4 * x, n);
      // m(j) is the start for row j + 1. After the last row nothing is left to draw, so the window
      // stays put.
      if (j == h - 1 || m(j) == first) continue;
      const uint32_t* top = src + first * pitch;
      const uint32_t* below = src + (first + B) * pitch;
      for (int32_t x = 0; x < w; ++x) {
        Sub(sums + 4 * x, top[x]);
        Add(sums + 4 * x, below[x]);
      }
      ++first;
    }
    return;
  }

  if (work_.size() < static_cast<size_t>(w) + 1) work_.resize(static_cast<size_t>(w) + 1);
  // The buffer now holds window starts instead of sums. They are the same for all rows, so they
  // are worked out once; entry 0 repeats entry 1, as m(-1) equals m(0).
  int32_t* map = reinterpret_cast<int32_t*>(work_.data());
  for (int32_t x = 0; x < w; ++x) map[x + 1] = m(x);
  map[0] = map[1];
  for (int32_t j = 0; j < h; ++j) {
    const uint32_t* row = src + int64_t{j} * pitch;
    uint32_t* out = screen + int64_t{j} * w;
    uint32_t sum[4] = {0, 0, 0, 0};
    int32_t first = map[0];
    for (int32_t k = 0; k < B; ++k) Add(sum, row[first + k]);
    for (int32_t x = 0; x < w; ++x) {
      out[x] = Mean(sum, n);
      if (x == w - 1 || map[x] == map[x + 1]) continue;
      Sub(sum, row[first]);
      Add(sum, row[first + B]);
      ++first;
    }
  }
}

}  // namespace tsumugi
