// Effect 108: up to 16 flies cut from the layer's own picture, used as a sprite
// sheet, that appear at random places, jitter, animate and hide for a while
// before turning up elsewhere. Parameters and sprites live in the layer record.
#pragma once

#include <cstdint>

#include "effects/collection/CSheetSpriteEffect.h"

namespace tsumugi {

class CEffectHae : public CSheetSpriteEffect {
 public:
  static constexpr int32_t kNumber = 108;

  explicit CEffectHae(CAllEffect* owner) : CSheetSpriteEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

 private:
  static void SpawnSprite(CLayerRecord& record, int32_t i, int initial);
};

// Shared sprite steps of effects 108 and 27 (all draws from the system generator).

}  // namespace tsumugi
