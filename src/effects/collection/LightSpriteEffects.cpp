// The light and small-sprite family of the effect collection: shafts 15, sun
// glare 51, flies 108, screen fill 95, the empty effect 1, surf 83, sand noise
// 29 and edge-hugging sprites 27.
#include "effects/collection/CEffectBeach.h"
#include "effects/collection/CEffectHae.h"
#include "effects/collection/CEffectKe.h"
#include "effects/collection/CEffectMae.h"
#include "effects/collection/CEffectSan.h"
#include "effects/collection/CEffectSuna.h"
#include "effects/collection/CEffectTaiyo.h"
#include "effects/collection/CEffectWaterDrop.h"
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

CCommonEffect* CreateLightSpriteEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectSan::kNumber: return new CEffectSan(owner);
    case CEffectTaiyo::kNumber: return new CEffectTaiyo(owner);
    case CEffectHae::kNumber: return new CEffectHae(owner);
    case CEffectWaterDrop::kNumber: return new CEffectWaterDrop(owner);
    case CEffectMae::kNumber: return new CEffectMae(owner);
    case CEffectBeach::kNumber: return new CEffectBeach(owner);
    case CEffectSuna::kNumber: return new CEffectSuna(owner);
    case CEffectKe::kNumber: return new CEffectKe(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
