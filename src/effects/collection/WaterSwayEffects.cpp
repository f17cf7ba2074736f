// The water and swaying family of the effect collection: reflections, heat
// haze, swaying plants, grass fields, waterfalls and the cloud ceiling.
#include "effects/collection/CEffectCloud.h"
#include "effects/collection/CEffectGrassPlane.h"
#include "effects/collection/CEffectKagerou.h"
#include "effects/collection/CEffectSoyosoyo.h"
#include "effects/collection/CEffectWater.h"
#include "effects/collection/CEffectWaterFall.h"
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

CCommonEffect* CreateWaterSwayEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectWater::kNumber: return new CEffectWater(owner);
    case CEffectKagerou::kNumber: return new CEffectKagerou(owner);
    case CEffectSoyosoyo::kNumber: return new CEffectSoyosoyo(owner);
    case CEffectGrassPlane::kNumber: return new CEffectGrassPlane(owner);
    case CEffectWaterFall::kNumber: return new CEffectWaterFall(owner);
    case CEffectCloud::kNumber: return new CEffectCloud(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
