/*
 * Moves and draws a pool of petals in which each layer owns a block of kPerLayer slots. Start
 * stores the parameters and, unless word 12 is set, spawns the layer's petals; each Print call
 * then advances them one step and draws them from the cells of the layer's picture. The motion
 * settings are one shared structure, so Print refills it from its own record before stepping. A
 * counter of -1 marks a petal that has left the screen.
 */
#include "effects/collection/CEffectHanabira.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "effects/CAllEffect.h"
#include "effects/collection/DriftSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace drift;

namespace {

// a x b for positive factors, held at 2^40 (far above any draw).
int64_t CappedProduct(int64_t a, int64_t b) {
  constexpr int64_t kCap = int64_t{1} << 40;
  if (a > kCap || b > kCap || a * b > kCap) return kCap;
  return a * b;
}

// Value v moved by delta within the block of b values that holds it.
int64_t StepWithinBlock(int64_t v, int64_t delta, int64_t b) {
  // Floored remainders keep the result in the block in both directions: with b = 4, stepping 7
  // forward gives 4 and stepping 4 back gives 7.
  const int64_t block = v - ((v % b) + b) % b;
  return block + (((v - block + delta) % b) + b) % b;
}

}  // namespace

CEffectHanabira::CEffectHanabira(CAllEffect* owner) : CCommonEffect(owner), petals_(kPetals) {
  motion_.centreX = 600;
  motion_.centreY = 300;
  motion_.spread = 100;
  motion_.velX = -100;
  motion_.velY = 10;
  motion_.respawn = 0;
  motion_.kinds = 1;
  motion_.cellW = 100;
  motion_.cellH = 100;
  motion_.frames = 1;
  motion_.flipAllowed = 0;
  motion_.swayBase = 0;
  motion_.subSteps = 1;
  // SpawnPetal reads the motion settings, so they have to be filled in first. After this loop a
  // start that skips spawning still finds valid petals.
  for (int32_t i = 0; i < kPetals; ++i) SpawnPetal(i);
}

int CEffectHanabira::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectHanabira::CopyMotion(const int32_t* w) {
  // Kinds, frames and sub-steps serve as factors and divisors later, hence the floor of 1. Cell
  // size, bounds and sway strength are not set here but in Print.
  motion_.kinds = std::max(w[5], 1);
  motion_.centreX = w[6];
  motion_.centreY = w[7];
  motion_.spread = w[8];
  motion_.velX = w[9];
  motion_.velY = w[10];
  motion_.respawn = w[11];
  motion_.swayBase = w[17];
  motion_.frames = std::max(w[18], 1);
  motion_.flipAllowed = w[19];
  motion_.subSteps = std::max(w[22], 1);
}

void CEffectHanabira::SpawnPetal(int64_t index) {
  if (index < 0 || index >= kPetals) return;
  SPetal& p = petals_[static_cast<size_t>(index)];
  const SMotion& m = motion_;
  const int64_t cells = CappedProduct(CappedProduct(std::max<int64_t>(m.subSteps, 1), std::max<int64_t>(m.frames, 1)),
                                      std::max<int64_t>(m.kinds, 1));
  // The counter packs kind, frame and sub-step into one number. With 2 kinds, 4 frames and 3
  // sub-steps it runs from 0 to 23, and 17 means cell 17 / 3 = 5, which is frame 1 of kind 1, at
  // sub-step 2.
  p.counter = Draw() % cells;
  // A spread of 0 would leave no room to place the petal: it then starts at the centre.
  const int64_t room = 2 * m.spread != 0 ? 2 * m.spread : 1;
  p.x = (Draw() % room + m.centreX - m.spread / 2) * 100;
  p.y = (Draw() % room + m.centreY - m.spread / 2) * 100;
  // Positions and speeds are in hundredths of a pixel. A velX of -100 gives ax = 5000 and a vx
  // from -12500 to -7501; the floor of 1 keeps the remainder defined when the speed is 0.
  const int64_t ax = std::max<int64_t>(std::llabs(m.velX * 100 / 2), 1);
  const int64_t ay = std::max<int64_t>(std::llabs(m.velY * 100 / 2), 1);
  const int64_t r1 = Draw(), r2 = Draw();
  p.vx = m.velX * 100 + r1 % ax - ax / 2;
  p.vy = m.velY * 100 + r2 % ay - ay / 2;
  // A negative sway base could give a cycle of 0 or less: one frame at least.
  p.cycle = std::max<int64_t>(Draw() % std::max<int64_t>(1, m.swayBase) + m.swayBase / 2 + 2, 1);
  // A random starting phase keeps petals with equal cycles from swaying in step.
  p.step = Draw() % p.cycle;
  p.flip = 0;
  if (m.flipAllowed) p.flip = Draw() % 100 < 50 ? 1 : 0;
}

void CEffectHanabira::StepPetals(int64_t first, int64_t count) {
  const SMotion& m = motion_;
  const int64_t b = CappedProduct(m.frames, m.subSteps);
  for (int64_t k = 0; k < count; ++k) {
    const int64_t i = first + k;
    if (i < 0 || i >= kPetals) continue;
    SPetal& p = petals_[static_cast<size_t>(i)];
    // Without respawn a departed petal stays out; with it the petal is placed anew and already
    // moves in this same step.
    if (p.counter == -1) {
      if (!m.respawn) continue;
      SpawnPetal(i);
    }
    if (m.frames > 1) p.counter = StepWithinBlock(p.counter, p.flip ? -1 : 1, b);
    p.step = (p.step + 1) % p.cycle;
    // The sway strengths set in Print are the velocity turned by a right angle, so petals swing
    // across their path. The clamp below keeps long runs from overflowing.
    const double s = std::sin(static_cast<double>(p.step) * 6.28318 / static_cast<double>(p.cycle));
    p.x = std::clamp(p.x + p.vx + RoundHalfUp(m.swayX * s * 0.2), -kPositionLimit, kPositionLimit);
    p.y = std::clamp(p.y + p.vy + RoundHalfUp(m.swayY * s * 0.2), -kPositionLimit, kPositionLimit);
    const int64_t px = p.x / 100, py = p.y / 100;
    // A petal leaves only through the edge it is heading for. One spawned to the right of the
    // screen and moving left therefore survives until it has crossed.
    if ((p.vx >= 0 && px > m.right) || (p.vx < 0 && px < m.left) || (p.vy >= 0 && py > m.bottom) ||
        (p.vy < 0 && py < m.top)) {
      p.counter = -1;
    }
  }
}

int CEffectHanabira::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  int32_t* w = record.area;
  static constexpr int32_t kDefaults[kWords] = {20,  100, 100, 100, 0, 1, 600, 300, 100, -100, 10, 0,
                                                0,   0,   100, 100, 100, 50, 1, 1,  0,   0,    1,  0};
  for (int32_t k = 0; k < kWords; ++k) w[k] = Param(count, params, k, kDefaults[k]);
  w[13] = std::clamp(w[13], 0, kPerLayer - 1);
  if (w[1] <= 0) w[1] = 1;
  // The count ends between 1 and kPerLayer, so slots n * kPerLayer + k stay inside the layer's own
  // block.
  w[1] = std::min({w[1], kPerLayer, kPerLayer - w[13]});
  w[5] = std::max(w[5], 1);
  w[18] = std::max(w[18], 1);
  w[22] = std::max(w[22], 1);
  StartRecord(record, kNumber, w[0]);
  // A nonzero word 12 keeps the petals where they are, so a restart can carry on the running
  // drift.
  if (w[12] == 0) {
    CopyMotion(w);
    const int64_t n = layer < 0 ? 0 : std::min(layer, 31);
    for (int64_t k = 0; k < w[1]; ++k) SpawnPetal(n * kPerLayer + k);
  }
  return 1;
}

void CEffectHanabira::Restore(CLayerRecord& record, int32_t layer) {
  RestartFromRecord(record, kWords, layer);
}

void CEffectHanabira::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  if (record.frame >= std::max(record.total, 1) || w[4] == -1) return;
  const int64_t n = layer < 0 ? 0 : std::min(layer, 31);
  CPicture* sheet = owner->GetLayerPicture(static_cast<int32_t>(n));
  if (!sheet || sheet->width < 1 || sheet->height < 1 || w[2] < 1 || w[3] < 1) return;
  if (sheet->width < w[2] || sheet->height < w[3]) return;
  const int64_t cols = sheet->width / w[2];
  const int64_t cellW = w[2], cellH = w[3];

  CopyMotion(w);
  motion_.cellW = cellW;
  motion_.cellH = cellH;
  // Positions are petal centres, so the bounds lie half a cell outside the screen and a petal
  // vanishes only once it is fully hidden.
  motion_.left = -cellW / 2;
  motion_.top = -cellH / 2;
  motion_.right = int64_t{ScreenPixels.width} + cellW / 2;
  motion_.bottom = int64_t{ScreenPixels.height} + cellH / 2;
  motion_.swayX = -static_cast<double>(w[10]) * w[16];
  motion_.swayY = static_cast<double>(w[9]) * w[16];

  const int64_t count = std::clamp(w[1], 0, kPerLayer);
  // Stepping comes before the opacity test, so petals keep drifting while they are invisible.
  StepPetals(n * kPerLayer, count);

  int64_t v = GetCurveValue(record.frame, std::max(record.total, 1), w[15], w[14], w[21], w[20]);
  if (v <= 0) return;
  v = std::min<int64_t>(v, 100);
  const SMotion& m = motion_;
  // Source corner of cell c, or false when the cell lies below the sheet.
  const auto cellAt = [&](int64_t c, int32_t* sx, int32_t* sy) {
    if (c < 0) return false;
    const int64_t y = (c / cols) * cellH;
    if (y >= sheet->height) return false;
    *sx = static_cast<int32_t>((c % cols) * cellW);
    *sy = static_cast<int32_t>(y);
    return true;
  };
  for (int64_t k = 0; k < count; ++k) {
    const SPetal& p = petals_[static_cast<size_t>(n * kPerLayer + k)];
    if (p.counter == -1) continue;
    const int64_t px = p.x / 100, py = p.y / 100;
    if (px < m.left || px >= m.right || py < m.top || py >= m.bottom) continue;
    const int32_t x = static_cast<int32_t>(px - cellW / 2), y = static_cast<int32_t>(py - cellH / 2);
    if (m.subSteps <= 1) {
      int32_t sx = 0, sy = 0;
      if (!cellAt(p.counter, &sx, &sy)) continue;
      if (v == 100) {
        sheet->Put(x, y, sx, sy, w[2], w[3], 1);
      } else {
        sheet->TransMaskPut(x, y, sx, sy, w[2], w[3], static_cast<int>(v));
      }
      continue;
    }
    const int64_t d = p.counter / m.subSteps;
    // f is the percentage of the neighbouring cell e mixed in: with 4 sub-steps, counter 6 gives d
    // = 1 and f = 50. The neighbour wraps within its kind, so with 4 frames cell 7 is followed by
    // 4.
    const int64_t f = (p.counter % m.subSteps) * 100 / m.subSteps;
    int64_t e;
    if (p.flip) {
      e = d % m.frames == 0 ? d + m.frames - 1 : d - 1;
    } else {
      e = (d + 1) % m.frames == 0 ? d - d % m.frames : d + 1;
    }
    int32_t sxd = 0, syd = 0, sxe = 0, sye = 0;
    if (!cellAt(d, &sxd, &syd) || !cellAt(e, &sxe, &sye)) continue;
    // The two weights share the overall opacity: v = 80 and f = 50 give 40 and 40.
    sheet->ChangeTransPut(x, y, sxd, syd, w[2], w[3], static_cast<int>((100 - f) * v / 100),
                          static_cast<int>(v * f / 100), sheet, sxe, sye);
  }
}

}  // namespace tsumugi
