// The Action family of the effect collection: shards 81, sword cut 86, speed
// lines 85, slash 76.
#include "effects/collection/CEffectHahen.h"
#include "effects/collection/CEffectSlash.h"
#include "effects/collection/CEffectSpeedLine.h"
#include "effects/collection/CEffectZantetsu.h"
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

CCommonEffect* CreateActionEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectHahen::kNumber: return new CEffectHahen(owner);
    case CEffectZantetsu::kNumber: return new CEffectZantetsu(owner);
    case CEffectSpeedLine::kNumber: return new CEffectSpeedLine(owner);
    case CEffectSlash::kNumber: return new CEffectSlash(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
