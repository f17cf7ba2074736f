// The RippleParticle family of the effect collection.
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

CCommonEffect* CreateRippleParticleEffect(int32_t, CAllEffect*) { return nullptr; }

}  // namespace tsumugi
