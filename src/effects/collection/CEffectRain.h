// Rain as up to 150 one-pixel slanted streaks in one colour over the layer's
// picture. Each drop has its own slant, speed and length around the values the
// script gives; a drop that leaves the bottom starts again just above the top.
// The drops and the parameters live in the shared effect object, so the last
// Start or Restore decides them for every layer, and each layer running the
// effect moves the drops once more per frame.
#pragma once

#include <cstdint>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectRain final : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 13;
  static constexpr int32_t kMaxDrops = 150;

  // Positions in 1/256 pixel. The values are kept wide so that any script
  // value steps without overflow.
  struct SDrop {
    int64_t x;
    int64_t y;      // the streak's top end
    int64_t slope;  // the drop's slant x 256: 1/65536 pixel of x per pixel of fall
    int64_t length;  // pixels
    int64_t speed;   // pixels per frame
  };

  explicit CEffectRain(CAllEffect* owner) : CCommonEffect(owner) {}

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // Read by tests and tools.
  int32_t DropCount() const { return count_; }
  const SDrop& Drop(int32_t i) const { return drops_[i]; }

 private:
  // Takes p1..p7 from the record (clamped there) into the shared object, then
  // spawns every drop and spreads it over the screen.
  void Adopt(CLayerRecord& record);
  void Spawn(SDrop& d) const;

  int32_t slant_ = 30;
  int32_t count_ = 0;
  int32_t speed_ = 60;
  int32_t length_ = 80;
  int32_t red_ = 255;
  int32_t green_ = 255;
  int32_t blue_ = 255;
  SDrop drops_[kMaxDrops] = {};
};

}  // namespace tsumugi
