// The Weather family of the effect collection.
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

CCommonEffect* CreateWeatherEffect(int32_t, CAllEffect*) { return nullptr; }

}  // namespace tsumugi
