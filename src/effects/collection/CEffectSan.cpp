#include "effects/collection/CEffectSan.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

int32_t Clamp32(int64_t v) { return SaturateInt32(v); }

// Adds a grey level to each channel of a pixel, saturating at 255.
inline void AddGrey(uint32_t& pixel, int32_t add) {
  const int32_t r = std::min(255, static_cast<int32_t>((pixel >> 16) & 0xFF) + add);
  const int32_t g = std::min(255, static_cast<int32_t>((pixel >> 8) & 0xFF) + add);
  const int32_t b = std::min(255, static_cast<int32_t>(pixel & 0xFF) + add);
  pixel = (pixel & 0xFF000000u) | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
          static_cast<uint32_t>(b);
}

}  // namespace

int CEffectSan::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  record.area[0] = Param(count, params, 0, 15);
  record.area[1] = Param(count, params, 1, 0);
  record.area[2] = Param(count, params, 2, 0);
  Build(record);
  return 1;
}

void CEffectSan::Restore(CLayerRecord& record, int32_t) { Build(record); }

void CEffectSan::Build(CLayerRecord& record) {
  StartRecord(record, kNumber, record.area[0]);
  const int64_t W = ScreenPixels.width;
  const int64_t halfH = ScreenPixels.height / 2;
  const int64_t side = record.area[1];
  for (int32_t k = 0; k < kShaftCount; ++k) {
    SShaft& s = shafts[k];
    s.on = 1;
    s.timer = SystemRandom().Next() % 40 + 20;
    // Wide arithmetic: the side is taken as a number, whatever the script passed.
    s.x = Clamp32((((W + 384) * side - 192) + k * (96 - 192 * side)) * 256);
    s.slope = Clamp32((96 - 192 * side) + k * (128 - 256 * side));
    s.brightness = Clamp32(halfH * (1792 - 256 * k) / 7 - 86016);
  }
}

int CEffectSan::End(CLayerRecord&, int32_t) { return 1; }

void CEffectSan::Print(CLayerRecord& record, int32_t) {
  int64_t a = record.total;
  int64_t b = record.frame;
  if (a < 1) a = b = 1;
  const int32_t W = ScreenPixels.width;
  const uint32_t rows = static_cast<uint32_t>(ScreenPixels.height / 2);
  uint32_t* screen = ScreenPixels.pixels;
  for (int32_t k = 0; k < kDrawnShafts; ++k) {
    SShaft& s = shafts[k];
    if (--s.timer <= 0) {
      s.on ^= 1;
      s.timer = s.on ? SystemRandom().Next() % 160 + 60 : SystemRandom().Next() % 2 + 1;
    }
    if (!s.on || !screen) continue;
    // Position and level walk down the rows on local copies; the table keeps the top row.
    int64_t level = b * 65536 / a + s.brightness;
    int64_t x = s.x;
    for (uint32_t y = 0; y < rows; ++y, level -= 256, x += s.slope) {
      const int64_t xp = x >> 8;
      if (xp < -48 || xp >= int64_t{W} + 48 || level < -0xC000) continue;
      uint32_t* row = screen + static_cast<size_t>(y) * W;
      // 24 pixels rising by 8 grey levels each, then 24 falling from the peak
      // 192 levels above the row level.
      for (int32_t j = 0; j < 48; ++j) {
        const int64_t col = xp + j;
        const int64_t l = level + int64_t{j < 24 ? j : 48 - j} * 0x800;
        if (col >= 0 && col < W && l >= 0) AddGrey(row[col], static_cast<int32_t>(std::min<int64_t>(l >> 8, 255)));
      }
    }
  }
}

}  // namespace tsumugi
