// Rain (or any falling texture) as up to four flat planes of the layer's own
// picture tiled over the whole screen, each scrolled with its own velocity; the
// nearer planes are faster, and each velocity wanders randomly inside a band.
// The planes are kept per layer in the shared effect object (not saved: a
// restored layer starts over). The effect draws the picture itself.
#pragma once

#include <cstdint>

#include "effects/CAllEffect.h"
#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectRain2 final : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 56;
  static constexpr int32_t kMaxPlanes = 4;

  // All in 1/100 pixel.
  struct SPlane {
    int64_t offsetX;
    int64_t offsetY;
    int64_t velocityX;
    int64_t velocityY;
    int64_t jitterX;
    int64_t jitterY;
  };

  explicit CEffectRain2(CAllEffect* owner) : CCommonEffect(owner) {}

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // Read by tests and tools; layer 0..31, plane 0..3.
  const SPlane& Plane(int32_t layer, int32_t plane) const { return planes_[layer][plane]; }

 private:
  void Begin(CLayerRecord& record, int32_t layer);

  // One slot per layer.
  SPlane planes_[CAllEffect::kLayerCount][kMaxPlanes] = {};
  int32_t placeAtRandom_[CAllEffect::kLayerCount] = {};
};

}  // namespace tsumugi
