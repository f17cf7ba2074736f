/*
 * Draws a picture as several tiled planes whose scale follows a cycling depth. One phase number
 * per layer drives everything: Start, Restore and Reset set it to 0, Calcu steps it, and Print
 * derives each plane's depth, opacity, size and tiles from it. The static helpers read only the
 * record and their arguments, and they count on Clamp having ordered the depth limits first.
 */
#include "effects/collection/CEffectRain4.h"

#include <algorithm>

#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

bool ValidLayer(int32_t layer) { return layer >= 0 && layer < CAllEffect::kLayerCount; }

// First and last tile index along one axis for tiles of size t starting at
// a, on a screen side of n.
void TileRange(int64_t a, int64_t t, int64_t n, int64_t* first, int64_t* last) {
  *first = a > 0 ? -((a + t - 1) / t) : 0;
  *last = a + t < n ? (n - a - 1) / t : 0;
}

}  // namespace

void CEffectRain4::Clamp(CLayerRecord& record) {
  int32_t* p = record.area;
  const int32_t W = std::max(ScreenPixels.width, 1), H = std::max(ScreenPixels.height, 1);
  p[2] = std::max(p[2], 10);
  p[3] = std::max(p[3], 10);
  // Keeps the depth range at least 1; with both limits at 10 the near one becomes 9.
  if (p[3] >= p[2]) p[3] = p[2] - 1;
  // A centre on the screen means tile 0 overlaps the screen, which TileRange needs when it starts
  // at index 0.
  p[5] = std::clamp(p[5], 0, W - 1);
  p[6] = std::clamp(p[6], 0, H - 1);
}

int CEffectRain4::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 20);
  p[1] = Param(count, params, 1, 2);
  p[2] = Param(count, params, 2, 500);
  p[3] = Param(count, params, 3, 20);
  p[4] = Param(count, params, 4, -20);
  p[5] = Param(count, params, 5, ScreenPixels.width / 2);
  p[6] = Param(count, params, 6, ScreenPixels.height / 2);
  p[7] = Param(count, params, 7, 0);
  p[8] = Param(count, params, 8, 60);
  Clamp(record);
  StartRecord(record, kNumber, p[0]);
  if (ValidLayer(layer)) phase_[layer] = 0;
  return 1;
}

int CEffectRain4::End(CLayerRecord&, int32_t) { return 1; }

void CEffectRain4::Reset(int32_t, int32_t layer) {
  // Layer -1 resets every slot; other values outside the range are ignored.
  if (layer == -1) {
    std::fill(std::begin(phase_), std::end(phase_), 0);
  } else if (ValidLayer(layer)) {
    phase_[layer] = 0;
  }
}

void CEffectRain4::Calcu(CLayerRecord& record, int32_t layer) {
  if (!ValidLayer(layer)) return;
  const int32_t* p = record.area;
  int64_t phase = int64_t{phase_[layer]} + p[4];
  // Passing a limit jumps to the opposite one and drops the overshoot. With the defaults the first
  // call takes 0 to -20, which is below 20, so the phase becomes 500.
  if (p[4] < 0) {
    if (phase < p[3]) phase = p[2];
  } else if (phase > p[2]) {
    phase = p[3];
  }
  phase_[layer] = SaturateInt32(phase);
}

int64_t CEffectRain4::PlaneDepth(const CLayerRecord& record, int64_t phase, int32_t k, int32_t count) {
  const int32_t* p = record.area;
  int64_t range = int64_t{p[2]} - p[3];
  if (range == 0) range = 1;
  // Planes are spread evenly over the range and wrapped past the far limit. With limits 20 and
  // 500, two planes and phase 500, plane 1 gets 740, which wraps to 720 % 480 + 20 = 260.
  int64_t depth = range * k / std::max(count, 1) + phase;
  if (depth > p[2]) depth = (depth - p[3]) % range + p[3];
  return depth;
}

int32_t CEffectRain4::PlaneOpacity(const CLayerRecord& record, int64_t d) {
  const int32_t* p = record.area;
  if (d == 0) d = 1;
  __int128 opacity = 100;
  if (p[8] > 0) {
    // Opacity rises linearly from p[7] at a limit to 100 at p[8] depth units from it: with the
    // defaults, depths 50 and 470 both give 50. The near limit is tested first and wins where the
    // two bands overlap.
    if (d - p[3] < p[8]) {
      opacity = p[7] + static_cast<__int128>(100 - int64_t{p[7]}) * (d - p[3]) / p[8];
    } else if (p[2] - d < p[8]) {
      opacity = p[7] + static_cast<__int128>(100 - int64_t{p[7]}) * (p[2] - d) / p[8];
    }
  }
  // The floor of 1 keeps a plane faintly drawn even at the limit itself.
  return static_cast<int32_t>(std::clamp<__int128>(opacity, 1, 100));
}

void CEffectRain4::Print(CLayerRecord& record, int32_t layer) {
  if (!ValidLayer(layer)) return;
  CPicture* picture = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!picture) return;
  const int32_t* p = record.area;
  // The cap also bounds the depth array and sets the spacing, so the planes that remain still fill
  // the whole range.
  const int32_t count = std::min(p[1], kMaxPlanes);
  if (count <= 0) return;
  const int64_t w = picture->width, h = picture->height;
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  int64_t depth[kMaxPlanes];
  for (int32_t k = 0; k < count; ++k) depth[k] = PlaneDepth(record, phase_[layer], k, count);
  // Far planes first when the planes come nearer, near planes first when they
  // go away, so the plane in front is drawn last.
  int32_t start = 0;
  // Depths rise with k apart from one wrap, so finding the extreme plane and walking round the
  // ring gives the depth order without sorting.
  for (int32_t k = 1; k < count; ++k) {
    if (p[4] < 0 ? depth[k] > depth[start] : depth[k] < depth[start]) start = k;
  }
  for (int32_t n = 0; n < count; ++n) {
    // Adding count keeps the index from going negative.
    const int32_t k = p[4] < 0 ? (start - n + count) % count : (start + n) % count;
    const int64_t d = depth[k] == 0 ? 1 : depth[k];
    const int32_t opacity = PlaneOpacity(record, d);
    // Depth 100 is natural size; a 640-pixel picture is 128 wide at depth 500.
    const int64_t tw = w * 100 / d, th = h * 100 / d;
    // Must precede TileRange, which divides by the tile size.
    if (tw <= 0 || th <= 0) continue;
    const int64_t x0 = p[5] - tw / 2, y0 = p[6] - th / 2;
    int64_t firstRow, lastRow, firstColumn, lastColumn;
    TileRange(y0, th, H, &firstRow, &lastRow);
    TileRange(x0, tw, W, &firstColumn, &lastColumn);
    for (int64_t i = firstRow; i <= lastRow; ++i) {
      for (int64_t j = firstColumn; j <= lastColumn; ++j) {
        picture->StretchPut(SaturateInt32(x0 + tw * j), SaturateInt32(y0 + th * i), SaturateInt32(tw),
                            SaturateInt32(th), 0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h), opacity, 1);
      }
    }
  }
}

int CEffectRain4::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectRain4::Restore(CLayerRecord& record, int32_t layer) {
  // The limits must be in order again before Calcu and Print use the restored words.
  Clamp(record);
  if (ValidLayer(layer)) phase_[layer] = 0;
}

}  // namespace tsumugi
