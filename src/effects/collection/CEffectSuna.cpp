/*
 * Paints grey noise straight into ScreenPixels from a table of 32-bit words, each covering a strip
 * 8 pixels wide and 2 rows high. Start and Restore limit the rectangle, reset the phase and refill
 * the table; Calcu just holds the frame counter at the total. Print flips the phase, changes every
 * second entry in use and then draws. As Print alters the shared table, two layers running the
 * effect advance the noise twice per frame.
 */
#include "effects/collection/CEffectSuna.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/collection/CEffectTaiyo.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// Joins two 15-bit draws into bits 16 to 30 and 0 to 14, so bits 15 and 31 stay clear and the
// result is not negative.
int32_t NoiseWord() {
  const int32_t high = SystemRandom().Next() & 0x7FFF;
  const int32_t low = SystemRandom().Next() & 0x7FFF;
  return high << 16 | low;
}

}  // namespace

CEffectSuna::CEffectSuna(CAllEffect* owner)
    : CCommonEffect(owner), width_(std::max(ScreenPixels.width, 0)), height_(std::max(ScreenPixels.height, 0)) {
  // One entry per 16 pixels: a 640 x 480 screen gives 19200.
  noise.assign(static_cast<size_t>(int64_t{width_} * height_ / 16), 0);
}

void CEffectSuna::Limit(CLayerRecord& record) const {
  int32_t* p = record.area;
  const int32_t w = width_, h = height_;
  // The corner is limited first because the size limits below subtract it: on a 640 wide screen a
  // left edge of 600 cuts a width of 100 to 40. Negative sizes pass through and are rejected in
  // Print.
  p[6] = std::clamp(p[6], 0, std::max(w - 1, 0));
  p[7] = std::clamp(p[7], 0, std::max(h - 1, 0));
  p[8] = std::min(std::min(p[8], w), w - p[6]);
  p[9] = std::min(std::min(p[9], h), h - p[7]);
}

void CEffectSuna::Fill() {
  const size_t n = std::min(noise.size(), static_cast<size_t>((height_ / 2) * (width_ / 2) / 4));
  for (size_t i = 0; i < n; ++i) noise[i] = NoiseWord();
}

int CEffectSuna::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 0);
  p[1] = Param(count, params, 1, 0);
  p[2] = Param(count, params, 2, 100);
  // Must be read before the next parameter, which falls back to this value.
  p[3] = Param(count, params, 3, p[2]);
  p[4] = Param(count, params, 4, 0);
  p[5] = Param(count, params, 5, 0);
  p[6] = Param(count, params, 6, 0);
  p[7] = Param(count, params, 7, 0);
  p[8] = Param(count, params, 8, width_);
  p[9] = Param(count, params, 9, height_);
  Limit(record);
  StartRecord(record, kNumber, p[0]);
  phase = 0;
  Fill();
  return 1;
}

void CEffectSuna::Restore(CLayerRecord& record, int32_t) {
  Limit(record);
  record.active = 1;
  record.effect = kNumber;
  record.total = record.area[0];
  phase = 0;
  Fill();
}

int CEffectSuna::End(CLayerRecord&, int32_t) { return 1; }

void CEffectSuna::Calcu(CLayerRecord& record, int32_t) { CEffectTaiyo::ClampFrame(record); }

void CEffectSuna::Print(CLayerRecord& record, int32_t) {
  phase ^= 1;
  const int32_t* p = record.area;
  const int32_t w = width_, h = height_;
  // The origin is rounded down to whole strips, as is the size below: left 13 with width 20
  // becomes left 8 with width 16.
  const int32_t x = std::max(p[6], 0) & ~7;
  const int32_t y = std::max(p[7], 0) & ~1;
  if (x >= w || y >= h) return;
  const int32_t width = std::min(p[8] & ~7, w - x);
  const int32_t height = std::min(p[9] & ~1, h - y);
  if (width <= 0 || height <= 0) return;

  // Alternate halves of the used entries change on alternate frames.
  const int64_t changes = int64_t{width} * height / 32;
  // Area / 32 is half of the entries in use: a 64 x 32 rectangle uses 128 and changes 64, the odd
  // or the even ones depending on the phase.
  for (int64_t i = 0; i < changes; ++i) {
    const int64_t k = phase + 2 * i;
    const int32_t word = NoiseWord();
    if (k < static_cast<int64_t>(noise.size())) noise[static_cast<size_t>(k)] ^= word;
  }
  if (width < 8 || height < 2) return;

  int32_t level = 256;
  if (p[1] != 0) {
    const int32_t total = std::max(p[0], 1);
    // Percent becomes a scale on which 256 is opaque, so 50 gives 128. The frame is held between 0
    // and a total of at least 1.
    level = GetCurveValue(std::min(total, std::max(record.frame, 0)), total, SaturateInt32(int64_t{p[3]} * 256 / 100),
                          SaturateInt32(int64_t{p[2]} * 256 / 100), p[5], p[4]);
    if (level <= 0) return;
    level = std::min(level, 256);
  }

  uint32_t* screen = ScreenPixels.pixels;
  if (!screen) return;
  // Pixels go only where the current screen has them.
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  size_t entry = 0;
  for (int32_t row = y; row < y + height; row += 2) {
    for (int32_t strip = x; strip < x + width - 7; strip += 8) {
      if (entry >= noise.size()) return;
      // Doubling moves the two clear bits to the bottom of bytes 0 and 2, so those greys are even
      // while bytes 1 and 3 take any value from 0 to 255.
      const uint32_t e = static_cast<uint32_t>(noise[entry++]) * 2u;
      for (int32_t k = 0; k < 4; ++k) {
        const uint32_t g = (e >> (8 * k)) & 0xFF;
        for (int32_t dy = 0; dy < 2; ++dy) {
          const int32_t py = row + dy;
          if (py >= H) continue;
          for (int32_t dx = 0; dx < 2; ++dx) {
            const int32_t px = strip + 2 * k + dx;
            if (px >= W) continue;
            uint32_t& pixel = screen[static_cast<size_t>(py) * W + px];
            if (level == 256) {
              pixel = g << 16 | g << 8 | g;
              continue;
            }
            uint32_t out = 0;
            for (int32_t c = 0; c < 3; ++c) {
              const uint32_t s = (pixel >> (8 * c)) & 0xFF;
              // Grey 200 over channel value 100 at level 128 gives 100 + 50 = 150.
              const uint32_t v = (g * level >> 8) + (s * (256 - level) >> 8);
              out |= std::min<uint32_t>(v, 255) << (8 * c);
            }
            pixel = out;
          }
        }
      }
    }
  }
}

}  // namespace tsumugi
