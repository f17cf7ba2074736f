// The LightSprite family of the effect collection.
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

CCommonEffect* CreateLightSpriteEffect(int32_t, CAllEffect*) { return nullptr; }

}  // namespace tsumugi
