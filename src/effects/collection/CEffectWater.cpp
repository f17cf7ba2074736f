/*
 * Replaces the rows from the horizon down with copies of rows above it. Print advances the shared
 * counter, works out a source row for each target row in rows_, then copies whole rows within
 * ScreenPixels. Of the stored parameters it reads the horizon alone.
 */
#include "effects/collection/CEffectWater.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

CEffectWater::CEffectWater(CAllEffect* owner)
    : CCommonEffect(owner), rows_(static_cast<size_t>(std::max(ScreenPixels.height, 1))) {}

int CEffectWater::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t h = ScreenPixels.height;
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 20);
  p[1] = std::clamp(Param(count, params, 1, h / 2), 0, std::max(h - 1, 0));
  p[2] = Param(count, params, 2, 100);
  p[3] = Param(count, params, 3, 0);
  StartRecord(record, kNumber, kTotal);
  return 1;
}

int CEffectWater::End(CLayerRecord&, int32_t) { return 1; }

void CEffectWater::Restore(CLayerRecord& record, int32_t) {
  record.active = 1;
  record.frame = 0;
  record.total = kTotal;
  record.area[1] = std::clamp(record.area[1], 0, std::max(ScreenPixels.height - 1, 0));
}

void CEffectWater::Print(CLayerRecord& record, int32_t) {
  if (++counter > 1000000) counter = 0;
  uint32_t* screen = ScreenPixels.pixels;
  const int64_t w = ScreenPixels.width;
  const int32_t h = std::min<int32_t>(ScreenPixels.height, static_cast<int32_t>(rows_.size()));
  if (!screen || w <= 0 || h <= 0) return;
  const int32_t a = std::clamp(record.area[1], 0, h - 1);
  std::fill(rows_.begin(), rows_.end(), 0);
  const int64_t b = std::max(1, h - a);
  for (int32_t k = 0; k < h - a; ++k) {
    // One wave spans 100 units. The squared term changes by about 8 units per row at the horizon
    // and ever less towards the bottom, so ripples widen downwards; the counter's 3 units per
    // print repeat them after about 33 prints.
    const int64_t v = ((b - k) * (b - k) / b) * 4 - int64_t{counter} * 3;
    const double wobble = std::cos(static_cast<double>(v) * 6.28318 / 100) * 8 * static_cast<double>(b + k) /
                          static_cast<double>(2 * b);
    // Mirrors k about the horizon, 10 rows higher: a = 240, k = 30 and a wobble of 4 give row 204.
    int64_t c = static_cast<int64_t>(wobble + 0.5) - k - 10 + a;
    // The order matters: with the horizon at row 0 this yields -1, which the next test lifts to 0.
    if (c >= a) c = a - 1;
    if (c < 0) c = 0;
    rows_[a + k] = static_cast<int32_t>(c);
  }
  // Every source row lies above the horizon, so none is read after it changed.
  for (int32_t y = a; y < h; ++y) {
    // Also keeps memcpy from copying a row onto itself, as row 0 would be with the horizon at 0.
    if (rows_[y] == y) continue;
    std::memcpy(screen + y * w, screen + rows_[y] * w, static_cast<size_t>(w) * 4);
  }
}

}  // namespace tsumugi
