#include "host/sdl/FrameScaler.h"

#include <algorithm>
#include <vector>

namespace tsumugi {
namespace {

// One picture column (or row) of a scaled frame: the two frame pixels it
// weighs and the second one's weight in 256ths (0 for the nearest pixel).
struct STap {
  int32_t first = 0;
  int32_t second = 0;
  uint32_t weight = 0;
};

// Picture pixel i of count showing a frame of size pixels: the frame position
// under its centre, ((i + 1/2) x size / count) - 1/2 for the filter, in 16.16
// fixed point; the pixel under the centre for the nearest.
STap TapAt(int64_t i, int64_t count, int64_t size, bool linear) {
  STap t;
  if (!linear) {
    t.first = t.second = static_cast<int32_t>((i * 2 + 1) * size / (count * 2));
    return t;
  }
  const int64_t at = (i * 2 + 1) * size * 65536 / (count * 2) - 32768;
  if (at < 0) return t;  // left of the first pixel's centre: the first pixel
  const int64_t whole = at >> 16;
  if (whole >= size - 1) {
    t.first = t.second = static_cast<int32_t>(size - 1);
    return t;
  }
  t.first = static_cast<int32_t>(whole);
  t.second = t.first + 1;
  t.weight = static_cast<uint32_t>((at >> 8) & 0xFF);
  return t;
}

// A pixel's three channels, each in a 16-bit lane of its own (blue, red,
// green from the bottom), so one multiplication weighs all three.
constexpr uint64_t kLanes = 0x000000FF00FF00FFull;
inline uint64_t Spread(uint32_t p) { return (p & 0xFF00FF) | (uint64_t{p & 0xFF00} << 24); }
inline uint32_t Gather(uint64_t v) { return static_cast<uint32_t>((v & 0xFF00FF) | ((v >> 24) & 0xFF00)); }
// p and q mixed with q's weight w in 256ths, each channel rounded down.
inline uint64_t Mix(uint64_t p, uint64_t q, uint64_t w) { return ((p * (256 - w) + q * w) >> 8) & kLanes; }

int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -CeilDiv(-a, b); }

}  // namespace

CFrameScaler::CFrameScaler(int32_t width, int32_t height, const SRect& target)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), target_(target) {
  const int64_t w = int64_t{target.right} - target.left, h = int64_t{target.bottom} - target.top;
  linear_ = !(w >= width_ && h >= height_ && w % width_ == 0 && h % height_ == 0);
}

SRect CFrameScaler::AreaShowing(const SRect& changed, int32_t pictureWidth, int32_t pictureHeight) const {
  const int64_t w = int64_t{target_.right} - target_.left, h = int64_t{target_.bottom} - target_.top;
  if (w <= 0 || h <= 0) return {};
  const int64_t x0 = std::clamp<int64_t>(changed.left, 0, width_), x1 = std::clamp<int64_t>(changed.right, 0, width_);
  const int64_t y0 = std::clamp<int64_t>(changed.top, 0, height_), y1 = std::clamp<int64_t>(changed.bottom, 0, height_);
  if (x0 >= x1 || y0 >= y1) return {};
  // Every picture pixel whose centre lies within a frame pixel of the change,
  // and as many again around them as one frame pixel covers (the filter's reach).
  const int64_t marginX = w / width_ + 2, marginY = h / height_ + 2;
  SRect a;
  a.left = static_cast<int32_t>(std::max<int64_t>({target_.left + FloorDiv(x0 * w, width_) - marginX, target_.left, 0}));
  a.right = static_cast<int32_t>(
      std::min<int64_t>({target_.left + CeilDiv(x1 * w, width_) + marginX, target_.right, pictureWidth}));
  a.top = static_cast<int32_t>(std::max<int64_t>({target_.top + FloorDiv(y0 * h, height_) - marginY, target_.top, 0}));
  a.bottom = static_cast<int32_t>(
      std::min<int64_t>({target_.top + CeilDiv(y1 * h, height_) + marginY, target_.bottom, pictureHeight}));
  if (a.left >= a.right || a.top >= a.bottom) return {};
  return a;
}

void CFrameScaler::Draw(const uint32_t* frame, int32_t pitch, const SRect& area, uint32_t* picture,
                        int32_t picturePitch) const {
  const int64_t w = int64_t{target_.right} - target_.left, h = int64_t{target_.bottom} - target_.top;
  const int32_t left = std::max(area.left, target_.left), right = std::min(area.right, target_.right);
  const int32_t top = std::max(area.top, target_.top), bottom = std::min(area.bottom, target_.bottom);
  if (left >= right || top >= bottom || w <= 0 || h <= 0) return;
  std::vector<STap> columns(size_t(right - left));
  for (int32_t x = left; x < right; ++x) columns[size_t(x - left)] = TapAt(x - target_.left, w, width_, linear_);
  if (!linear_) {
    for (int32_t y = top; y < bottom; ++y) {
      const uint32_t* in = frame + int64_t{TapAt(y - target_.top, h, height_, false).first} * pitch;
      uint32_t* out = picture + int64_t{y} * picturePitch + left;
      for (const STap& c : columns) *out++ = in[c.first] & 0x00FFFFFF;
    }
    return;
  }
  // Each frame row is mixed across once into the picture's columns (kept for
  // the picture rows that follow), then two such rows are mixed down.
  const size_t count = columns.size();
  std::vector<uint64_t> across[2] = {std::vector<uint64_t>(count), std::vector<uint64_t>(count)};
  int32_t held[2] = {-1, -1};
  auto rowAcross = [&](int32_t frameRow, int32_t keep) -> const uint64_t* {
    for (int k = 0; k < 2; ++k)
      if (held[k] == frameRow) return across[k].data();
    const int k = held[0] == keep ? 1 : 0;
    held[k] = frameRow;
    const uint32_t* in = frame + int64_t{frameRow} * pitch;
    uint64_t* out = across[k].data();
    for (size_t i = 0; i < count; ++i) {
      const STap& c = columns[i];
      out[i] = Mix(Spread(in[c.first]), Spread(in[c.second]), c.weight);
    }
    return out;
  };
  for (int32_t y = top; y < bottom; ++y) {
    const STap row = TapAt(y - target_.top, h, height_, true);
    const uint64_t* upper = rowAcross(row.first, row.second);
    const uint64_t* lower = rowAcross(row.second, row.first);
    uint32_t* out = picture + int64_t{y} * picturePitch + left;
    for (size_t i = 0; i < count; ++i) out[i] = Gather(Mix(upper[i], lower[i], row.weight));
  }
}

}  // namespace tsumugi
