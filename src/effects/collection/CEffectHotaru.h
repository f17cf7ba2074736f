// Effect 71: fireflies. Up to 600 small glowing dots drift with a wobble over
// the layer's picture, each an 8 x 8 glow added to the screen (or taken from
// it for negative colours) whose brightness moves linearly toward a target
// over the duration. Dots leaving the screen die and may be reborn in the
// spawn rectangle. The 600 dots belong to the shared object; layers separate
// themselves by their first dot index.
//
// Record words 0..19: 0 frames (20), 1 dots (100, at most 600), 2, 3 spawn
// left and top (screen width, screen height - 180), 4, 5 spawn size (100 each,
// at least 1), 6, 7 velocity in pixels per frame (100, 100), 8-10 glow red,
// green, blue, negative darkens (255), 11 dead dots are reborn (0), 12 keep the
// current dots and settings (0), 13 first dot (0; 600 - word 1 when the range
// runs past the table), 14 brightness percent at the end (100), 15 wobble
// period base (15, at least 1), 16 wobble angle in degrees, -1 across the
// travel (-1), 17 wobble amplitude (20), 18, 19 kept.
#pragma once

#include <array>
#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectHotaru : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 71;
  static constexpr int32_t kWords = 20;
  static constexpr int32_t kDots = 600;

  // Positions and velocities in 1/256 pixel (per frame); cycle 0 = dead.
  struct SDot {
    int64_t x, y, vx, vy, step, cycle;
  };
  struct SMotion {
    int64_t spawnX, spawnY, spawnW, spawnH, velX, velY;
    int32_t respawn;
    int64_t wobbleBase, wobbleAngle, wobbleAmp;
    double dirX, dirY;
    int64_t left, right, top, bottom;
  };

  explicit CEffectHotaru(CAllEffect* owner);

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  void StepDots(int64_t first, int64_t count);
  void SpawnDot(int64_t index);
  void SetWobbleDirection();

  const SDot& Dot(int32_t i) const { return dots_[static_cast<size_t>(i)]; }
  SDot& MutableDot(int32_t i) { return dots_[static_cast<size_t>(i)]; }
  const SMotion& Motion() const { return motion_; }

 private:
  void CopyMotion(const int32_t* w);
  void BuildKernel(const int32_t* w, int64_t brightness);

  std::array<SDot, kDots> dots_{};
  SMotion motion_{};
  // Per kernel pixel: add colour, take colour.
  alignas(32) std::array<uint32_t, 64> add_{};
  alignas(32) std::array<uint32_t, 64> take_{};
};

}  // namespace tsumugi
