/*
 * Flashes small sprites at random places by adding their brightness to the screen. The constructor
 * turns the picture into a brightness table once; Start fixes the area in the record and spawns
 * the sparkles, and each Print ages them, respawns the finished ones and draws them. Every Start
 * and Print works from sparkle 0, so layers using the same object share the sparkles.
 */
#include "effects/collection/CEffectKira.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// At least lo, then at most hi (on a screen too small for the area hi wins).
int64_t Limit(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

int64_t Random() { return SystemRandom().Next(); }

}  // namespace

CEffectKira::CEffectKira(CAllEffect* owner) : CCommonEffect(owner) {
  picture.Resize(kSize, kSize);
  if (picture.LoadDWQ("sys\\kirakira")) loadedFlag = 1;
  // Runs even when loading failed; without usable pixels the table is left at zero.
  FillBrightness();
}

void CEffectKira::FillBrightness() {
  for (auto& row : brightness) std::fill(std::begin(row), std::end(row), 0);
  if (!picture.HasPixels() || picture.width < kSize || picture.height < kSize) return;
  const int64_t n = int64_t{picture.width} * picture.height;
  // Checks the buffer against 1 byte per pixel for indexed pictures and 4 for the others, since
  // the loop below reads without further tests.
  if (picture.pixelCapacity < n * (picture.indexed ? 1 : 4)) return;
  if (picture.indexed && !picture.palette) return;
  for (int32_t j = 0; j < kSize; ++j) {
    for (int32_t i = 0; i < kSize; ++i) {
      const size_t at = static_cast<size_t>(j) * picture.width + i;
      const uint32_t v = picture.indexed ? picture.palette[picture.Indices()[at]] : picture.Pixels32()[at];
      brightness[j][i] = static_cast<int32_t>(v & 0xFF);
    }
  }
}

int CEffectKira::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int64_t w = ScreenPixels.width, h = ScreenPixels.height;
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 0);
  p[1] = static_cast<int32_t>(std::clamp<int64_t>(Param(count, params, 1, kMaxSparkles), 1, kMaxSparkles));
  p[2] = static_cast<int32_t>(Limit(Param(count, params, 2, 32), 32, w - 32));
  p[3] = static_cast<int32_t>(Limit(Param(count, params, 3, 32), 32, h - 32));
  int64_t aw = std::max<int64_t>(Param(count, params, 4, static_cast<int32_t>(w - 64)), 1);
  // Keeps the right end of the area 33 pixels inside the screen: at width 800 and left 32, the
  // default width of 736 is cut to 735.
  if (p[2] + aw > w - 33) aw = std::max<int64_t>(w - p[2] - 33, 1);
  int64_t ah = std::max<int64_t>(Param(count, params, 5, static_cast<int32_t>(h - 64)), 1);
  if (p[3] + ah > h - 33) ah = std::max<int64_t>(h - p[3] - 33, 1);
  p[4] = static_cast<int32_t>(aw);
  p[5] = static_cast<int32_t>(ah);
  StartRecord(record, kNumber, kTotal);
  for (int32_t i = 0; i < p[1]; ++i) {
    SpawnSparkle(record, i);
    // A random starting age keeps the sparkles from flashing in step.
    sparkles[i].counter = static_cast<int32_t>(Random() % sparkles[i].length);
  }
  return 1;
}

void CEffectKira::Restore(CLayerRecord& record, int32_t layer) {
  RestartFromRecord(record, 6, layer);
}

int CEffectKira::End(CLayerRecord&, int32_t) { return 1; }

// Restarts one sparkle at age 0 with a life of 5 to 12 frames.
void CEffectKira::SpawnSparkle(CLayerRecord& record, int32_t index) {
  if (index < 0 || index >= kMaxSparkles) return;
  const int64_t w = ScreenPixels.width, h = ScreenPixels.height;
  const int32_t* p = record.area;
  SSparkle& s = sparkles[index];
  s.counter = 0;
  s.length = static_cast<int32_t>(Random() % 8 + 5);
  // The area was fixed at Start; a record read back with odd words still
  // gives a positive modulus.
  const int64_t aw = std::max(p[4], 1), ah = std::max(p[5], 1);
  // The area holds centres while x and y are the sprite's corner, hence the 32 taken off: left 100
  // and a draw of 50 give centre 150 and corner 118.
  s.x = static_cast<int32_t>(Limit(p[2] + Random() % aw - 32, 32, w - 32));
  s.y = static_cast<int32_t>(Limit(p[3] + Random() % ah - 32, 32, h - 32));
}

void CEffectKira::Print(CLayerRecord& record, int32_t) {
  if (!loadedFlag || !picture.HasPixels() || picture.width < kSize || picture.height < kSize) return;
  // Limits the count again because the record may not come straight from Start, and the table has
  // only 20 entries.
  const int32_t n = std::clamp(record.area[1], 0, kMaxSparkles);
  for (int32_t i = 0; i < n; ++i) {
    SSparkle& s = sparkles[i];
    // The age stops at length - 1; the next Print replaces the sparkle. The new one starts at 0
    // percent, so its jump to another place is not visible.
    if (s.counter + 1 < s.length) {
      ++s.counter;
    } else {
      SpawnSparkle(record, i);
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    const SSparkle& s = sparkles[i];
    const int64_t len = std::max(s.length, 1);
    // The peak is 70 percent of the life, rounded. A life of 10 peaks at age 7: age 3 gives 42
    // percent, age 8 gives 66 and age 9 gives 33. A life of 5 peaks at its last age, 4, and has no
    // fading frame.
    const int64_t peak = std::max<int64_t>(1, (7 * len + 5) / 10);
    int64_t percent = s.counter > peak ? (len - s.counter) * 100 / std::max<int64_t>(1, len - peak)
                                       : int64_t{s.counter} * 100 / peak;
    percent = std::clamp<int64_t>(percent, 0, 100);
    DrawSparkle(s.x, s.y, static_cast<int32_t>(percent));
  }
}

void CEffectKira::DrawSparkle(int32_t x, int32_t y, int32_t percent) {
  uint32_t* screen = ScreenPixels.pixels;
  if (!screen) return;
  const int64_t w = ScreenPixels.width, h = ScreenPixels.height;
  const int64_t left = Limit(x, 32, w - 32), top = Limit(y, 32, h - 32);
  // Strength is lowered by subtraction, not scaling, so dim parts of the sprite vanish first and
  // it seems to shrink. At 50 percent f is 128: a brightness of 200 adds 72, and one of 128 or
  // less adds nothing.
  const int32_t f = 255 - percent * 255 / 100;
  // The block is clipped to the screen: near the right or bottom edge (or on a
  // small screen) the corner limits alone would let it run past the buffer.
  for (int32_t j = 0; j < kSize; ++j) {
    const int64_t sy = top + j;
    if (sy < 0 || sy >= h) continue;
    for (int32_t i = 0; i < kSize; ++i) {
      const int64_t sx = left + i;
      if (sx < 0 || sx >= w) continue;
      const int32_t v = brightness[j][i];
      if (v <= 0) continue;
      const int32_t add = std::max(0, v - f);
      if (add == 0) continue;
      uint32_t& px = screen[sy * w + sx];
      // The top byte is kept as it was; the three colour channels get the same amount, each capped
      // at 255 so none spills into the next.
      uint32_t out = px & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t c = std::min(255, static_cast<int32_t>((px >> shift) & 0xFF) + add);
        out |= static_cast<uint32_t>(c) << shift;
      }
      px = out;
    }
  }
}

}  // namespace tsumugi
