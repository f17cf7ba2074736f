// Effect 27: sprites from the layer's own picture that jitter, show and hide
// like the flies of effect 108, held to screen edges picked at random from a
// set and now and then moving to another. Everything lives in the layer
// record, so a loaded game continues where it was saved.
#pragma once

#include <cstdint>

#include "effects/collection/CSheetSpriteEffect.h"

namespace tsumugi {

class CEffectKe : public CSheetSpriteEffect {
 public:
  static constexpr int32_t kNumber = 27;

  explicit CEffectKe(CAllEffect* owner) : CSheetSpriteEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;

  static void SpawnSprite(CLayerRecord& record, int32_t index, int initial);
  // One edge of the set (bits 1 top, 2 right, 4 bottom, 8 left): 0 for none.
  static int32_t PickEdge(int32_t bits);
};

}  // namespace tsumugi
