/*
 * Moves a shared table of glowing dots and blends each live dot's 8 x 8 glow into the screen.
 * Start cleans up the record's words and spawns the layer's range; the dots then advance once per
 * Print, not by a separate timer. The motion settings and the glow tables are single copies used
 * by whichever layer is drawing, so Print reloads them from its own record before it steps and
 * draws.
 */
#include "effects/collection/CEffectHotaru.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/CAllEffect.h"
#include "effects/collection/DriftSupport.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace drift;

// The settings must be in place before the loop, because SpawnDot reads them. The table thus holds
// live dots even before a Start, which matters when word 12 asks to keep the current ones.
CEffectHotaru::CEffectHotaru(CAllEffect* owner) : CCommonEffect(owner) {
  motion_.spawnX = 600;
  motion_.spawnY = 300;
  motion_.spawnW = 100;
  motion_.spawnH = 100;
  motion_.velX = -100;
  motion_.velY = 10;
  motion_.respawn = 0;
  motion_.wobbleBase = 15;
  motion_.wobbleAngle = -1;
  motion_.wobbleAmp = 20;
  SetWobbleDirection();
  for (int32_t i = 0; i < kDots; ++i) SpawnDot(i);
}

// The factor 0.2 scales the wobble: amplitude 20 gives a peak of 4 pixels per frame. Angle -1 is a
// marker, not a direction; StepDots then picks the axis per dot.
void CEffectHotaru::SetWobbleDirection() {
  if (motion_.wobbleAngle == -1) {
    motion_.dirX = 0.2;
    motion_.dirY = 0.0;
    return;
  }
  const double radians = static_cast<double>(motion_.wobbleAngle) * 3.14159265358979323846 / 180.0;
  motion_.dirX = 0.2 * std::cos(radians);
  motion_.dirY = 0.2 * std::sin(radians);
}

// Start has already raised these words, but Print also calls this with whatever the record holds,
// so sizes and period are raised to 1 again to keep the remainders in SpawnDot valid. The screen
// bounds are not set here; Print fills them in.
void CEffectHotaru::CopyMotion(const int32_t* w) {
  motion_.spawnX = w[2];
  motion_.spawnY = w[3];
  motion_.spawnW = std::max(w[4], 1);
  motion_.spawnH = std::max(w[5], 1);
  motion_.velX = w[6];
  motion_.velY = w[7];
  motion_.respawn = w[11];
  motion_.wobbleBase = std::max(w[15], 1);
  motion_.wobbleAngle = w[16];
  motion_.wobbleAmp = w[17];
  SetWobbleDirection();
}

void CEffectHotaru::SpawnDot(int64_t index) {
  if (index < 0 || index >= kDots) return;
  SDot& d = dots_[static_cast<size_t>(index)];
  const SMotion& m = motion_;
  d.x = (Draw() % std::max<int64_t>(m.spawnW, 1) + m.spawnX) * 256;
  d.y = (Draw() % std::max<int64_t>(m.spawnH, 1) + m.spawnY) * 256;
  // The random range is half the set speed, centred on it. A velocity of 100 gives a range of
  // 12800, so speeds run from 75 to just under 125 pixels per frame; a velocity of 0 gives a range
  // of 1 and stays exactly 0.
  const int64_t ax = std::max<int64_t>(std::llabs(m.velX) * 128, 1);
  const int64_t ay = std::max<int64_t>(std::llabs(m.velY) * 128, 1);
  const int64_t r1 = Draw(), r2 = Draw();
  d.vx = m.velX * 256 + r1 % ax - ax / 2;
  d.vy = m.velY * 256 + r2 % ay - ay / 2;
  const int64_t base = std::max<int64_t>(m.wobbleBase, 1);
  // Base 15 gives periods of 15 to 74 frames. The period must not be 0, since that marks a dead
  // dot.
  d.cycle = base + Draw() % (4 * base);
  d.step = Draw() % d.cycle;
}

void CEffectHotaru::StepDots(int64_t first, int64_t count) {
  const SMotion& m = motion_;
  for (int64_t k = 0; k < count; ++k) {
    const int64_t i = first + k;
    if (i < 0 || i >= kDots) continue;
    SDot& d = dots_[static_cast<size_t>(i)];
    // A reborn dot goes on to take its first step in the same call.
    if (d.cycle == 0) {
      if (!m.respawn) continue;
      SpawnDot(i);
    }
    d.step += 1;
    if (d.step >= d.cycle) d.step -= d.cycle;
    // The wobble is added to the frame's movement, not to a fixed path, so it acts as a changing
    // velocity that roughly cancels out over a full period.
    const double q = std::cos(static_cast<double>(d.step) * 6.28318 / static_cast<double>(d.cycle)) *
                     static_cast<double>(m.wobbleAmp) * 256;
    int64_t dx = 0, dy = 0;
    if (m.wobbleAngle == -1) {
      const int64_t v = RoundHalfUp(q * 0.2);
      // The sway goes on the axis with the smaller speed, across the travel; equal speeds sway
      // sideways.
      if (std::llabs(d.vy) < std::llabs(d.vx)) {
        dy = v;
      } else {
        dx = v;
      }
    } else {
      dx = RoundHalfUp(m.dirX * q);
      dy = RoundHalfUp(m.dirY * q);
    }
    d.x = std::clamp(d.x + d.vx + dx, -kPositionLimit, kPositionLimit);
    d.y = std::clamp(d.y + d.vy + dy, -kPositionLimit, kPositionLimit);
    const int64_t px = d.x / 256, py = d.y / 256;
    // Only the edges a dot is heading for can kill it, so one spawned beyond the opposite edge may
    // still drift in. A speed of 0 counts as heading right or down.
    if ((d.vx >= 0 && px > m.right) || (d.vx < 0 && px < m.left) || (d.vy >= 0 && py > m.bottom) ||
        (d.vy < 0 && py < m.top)) {
      d.cycle = 0;
    }
  }
}

int CEffectHotaru::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  int32_t* w = record.area;
  const int32_t defaults[kWords] = {20, 100, W, H - 180, 100, 100, 100, 100, 255, 255,
                                    255, 0,   0, 0,       100, 15,  -1,  20,  0,   0};
  for (int32_t k = 0; k < kWords; ++k) w[k] = Param(count, params, k, defaults[k]);
  w[4] = std::max(w[4], 1);
  w[5] = std::max(w[5], 1);
  // The table holds 600 dots: a larger count would run the range before its start.
  w[1] = std::min(w[1], kDots);
  // A range running past the table is moved back, not shortened: first dot 400 with 300 dots
  // becomes first dot 300.
  if (int64_t{w[13]} + w[1] > kDots) w[13] = kDots - w[1];
  w[15] = std::max(w[15], 1);
  StartRecord(record, kNumber, w[0]);
  if (w[12] == 0) {
    // The settings go in first because SpawnDot places the dots by them.
    CopyMotion(w);
    for (int64_t i = w[13]; i < int64_t{w[13]} + w[1]; ++i) SpawnDot(i);
  }
  return 1;
}

void CEffectHotaru::Restore(CLayerRecord& record, int32_t layer) {
  RestartFromRecord(record, kWords, layer);
}

// Offsets from the glow's centre are counted in half pixels (-7 to 7), and the falloff is twice
// the squared distance. At full brightness a colour of 255 adds 251 at the four middle pixels and
// about 59 at the corners; a colour of -100 takes 96 in the middle. Each channel fills either the
// add or the take table.
void CEffectHotaru::BuildKernel(const int32_t* w, int64_t b) {
  for (int32_t i = 0; i < 64; ++i) {
    const int32_t l = (i % 8) * 2 - 7, m = (i / 8) * 2 - 7;
    const double s = std::sqrt(static_cast<double>(l * l + m * m));
    const int64_t t = static_cast<int64_t>(2 * s * s);
    uint32_t add = 0, take = 0;
    for (int c = 0; c < 3; ++c) {
      const int64_t k = w[8 + c];
      const int shift = 16 - 8 * c;
      if (k >= 0) {
        add |= static_cast<uint32_t>(std::clamp<int64_t>((k - t) * b / 100, 0, 255)) << shift;
      } else {
        take |= static_cast<uint32_t>(std::clamp<int64_t>((k + t) * b / -100, 0, 255)) << shift;
      }
    }
    add_[static_cast<size_t>(i)] = add;
    take_[static_cast<size_t>(i)] = take;
  }
}

void CEffectHotaru::Print(CLayerRecord& record, int32_t) {
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  const int32_t* w = record.area;
  CopyMotion(w);
  motion_.left = 4;
  motion_.right = W - 4;
  motion_.top = 4;
  motion_.bottom = H - 4;
  int64_t first = w[13], n = w[1];
  if (n + first > kDots) n = kDots - first;
  if (n < 1) return;
  StepDots(first, n);
  // Brightness starts at 100 and reaches word 14 at the last frame: with a target of 40 and 20
  // frames, frame 10 gives 70.
  const int64_t b =
      std::clamp<int64_t>(100 + (int64_t{w[14]} - 100) * record.frame / std::max(record.total, 1), 0, 100);
  BuildKernel(w, b);
  // Tested after the step, so the dots keep moving while there is no screen buffer.
  if (!ScreenPixels.pixels) return;
  for (int64_t i = std::max<int64_t>(first, 0); i < std::min<int64_t>(first + n, kDots); ++i) {
    const SDot& d = dots_[static_cast<size_t>(i)];
    if (d.cycle == 0) continue;
    const int64_t cx = d.x >> 8, cy = d.y >> 8;
    // Keeps the whole 8 x 8 block inside the buffer, as the drawing loop has no clipping of its
    // own. A dot may be skipped here and still be alive.
    if (cx < 4 || cx >= W - 4 || cy < 4 || cy >= H - 4) continue;
    for (int32_t r = 0; r < 8; ++r) {
      uint32_t* row = ScreenPixels.pixels + (cy - 4 + r) * W + (cx - 4);
      for (int32_t c = 0; c < 8; ++c) {
        const uint32_t add = add_[static_cast<size_t>(r * 8 + c)], take = take_[static_cast<size_t>(r * 8 + c)];
        uint32_t s = row[c], out = s & 0xFF000000u;
        for (int shift = 0; shift <= 16; shift += 8) {
          // The sum is capped at 255 before the take is subtracted, and the result is held at 0 so
          // no channel borrows from its neighbour.
          const int32_t v = std::min<int32_t>(static_cast<int32_t>((s >> shift) & 0xFF) +
                                                  static_cast<int32_t>((add >> shift) & 0xFF),
                                              255) -
                            static_cast<int32_t>((take >> shift) & 0xFF);
          out |= static_cast<uint32_t>(std::max(v, 0)) << shift;
        }
        row[c] = out;
      }
    }
  }
}

}  // namespace tsumugi
