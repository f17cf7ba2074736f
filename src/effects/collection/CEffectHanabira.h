// Effect 70: drifting petals. Up to 300 petals per layer drift across the
// screen with a sway, each an animated cell of the layer's picture (a sheet of
// p2 x p3 cells), optionally cross-faded between cells, under one opacity
// curve. Petals leaving the screen die and may be reborn in the spawn area.
// Each layer owns its block of 300 petals in the shared table; the motion
// settings are reloaded from the drawing layer's record every frame.
//
// Record words 0..23: 0 frames (20; petals draw while frame < total), 1 petals
// (100; 1..300 and at most 300 - word 13), 2, 3 cell size (100, 100), 4 -1
// draws nothing (0), 5 kinds (1, at least 1), 6, 7 spawn centre (600, 300),
// 8 spread (100), 9, 10 velocity in pixels per frame (-100, 10), 11 dead
// petals are reborn (0), 12 keep the current petals and settings (0), 13 limits
// word 1 (0, 0..299), 14 opacity percent at the end (100), 15 at the start
// (100), 16 sway in percent of the speed (100), 17 sway period base (50),
// 18 animation frames per kind (1, at least 1), 19 half of the petals animate
// backwards (1), 20 opacity curve type (0), 21 its period (0), 22 sub-steps per
// animation frame (1, at least 1), 23 kept.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectHanabira : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 70;
  static constexpr int32_t kWords = 24;
  static constexpr int32_t kPerLayer = 300;
  static constexpr int32_t kPetals = 32 * kPerLayer;

  // Positions and velocities in 1/100 pixel (per frame); counter -1 = dead.
  struct SPetal {
    int64_t counter, flip, x, y, vx, vy, step, cycle;
  };
  struct SMotion {
    int64_t centreX, centreY, spread, velX, velY;
    int32_t respawn;
    int64_t kinds, cellW, cellH, frames;
    int32_t flipAllowed;
    int64_t swayBase, subSteps;
    int64_t left, top, right, bottom;
    double swayX, swayY;
  };

  explicit CEffectHanabira(CAllEffect* owner);

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  void StepPetals(int64_t first, int64_t count);
  void SpawnPetal(int64_t index);

  const SPetal& Petal(int32_t i) const { return petals_[static_cast<size_t>(i)]; }
  SPetal& MutablePetal(int32_t i) { return petals_[static_cast<size_t>(i)]; }
  const SMotion& Motion() const { return motion_; }

 private:
  void CopyMotion(const int32_t* w);

  std::vector<SPetal> petals_;
  SMotion motion_{};
};

}  // namespace tsumugi
