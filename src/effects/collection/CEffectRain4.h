// Rain planes that fly toward (or away from) the viewer: each plane is the
// layer's picture tiled around a centre point at a scale of 100 / depth, the
// depths cycle between a near and a far limit, and planes near either limit
// fade out. The depth of plane 0 is kept per layer in the shared effect object
// (not saved: a restored layer starts at depth 0 again). The effect draws the
// picture itself.
#pragma once

#include <cstdint>

#include "effects/CAllEffect.h"
#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectRain4 final : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 102;
  // More planes than this stack up on the same depths; the rest are not drawn.
  static constexpr int32_t kMaxPlanes = 64;

  explicit CEffectRain4(CAllEffect* owner) : CCommonEffect(owner) {}

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Reset(int32_t value, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // Read by tests and tools.
  int32_t Phase(int32_t layer) const { return phase_[layer]; }
  // The depth of plane k of count for a record's limits and a phase.
  static int64_t PlaneDepth(const CLayerRecord& record, int64_t phase, int32_t k, int32_t count);
  // The opacity percent of a plane at depth d (d 0 counts as 1).
  static int32_t PlaneOpacity(const CLayerRecord& record, int64_t d);

 private:
  static void Clamp(CLayerRecord& record);

  // One slot per layer.
  int32_t phase_[CAllEffect::kLayerCount] = {};
};

}  // namespace tsumugi
