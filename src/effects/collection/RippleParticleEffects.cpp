// The ripples and particles of the effect collection (69, 70, 71, 96).
#include "effects/collection/CEffectHamon.h"
#include "effects/collection/CEffectHanabira.h"
#include "effects/collection/CEffectHotaru.h"
#include "effects/collection/CEffectRainbow.h"
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

// Matches the number against the constant each effect class declares and builds that class on the
// heap, handing it the owner. Nothing is cached, so asking twice for the same number yields two
// separate objects.
CCommonEffect* CreateRippleParticleEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectHamon::kNumber: return new CEffectHamon(owner);
    case CEffectHanabira::kNumber: return new CEffectHanabira(owner);
    case CEffectHotaru::kNumber: return new CEffectHotaru(owner);
    case CEffectRainbow::kNumber: return new CEffectRainbow(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
