// The motion and shake of the layer-effect library (18, 48, 52, 61, 100, 106, 107, 132).
#include "effects/library/CEffectBossDeath.h"
#include "effects/library/CEffectCharaBure.h"
#include "effects/library/CEffectCharaRaster.h"
#include "effects/library/CEffectHaikeiYure.h"
#include "effects/library/CEffectMove.h"
#include "effects/library/CEffectNoise.h"
#include "effects/library/CEffectShake.h"
#include "effects/library/CEffectSpecialMove.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// Maps an effect number to a newly allocated effect constructed with the given owner, by comparing
// it with the kNumber constant of each class. The raw pointer goes straight to the caller, since
// nothing here keeps or frees it. An unmatched number gives null. The constants are case labels,
// so two classes with the same number would not compile.
CCommonEffect* CreateMotionEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectShake::kNumber: return new CEffectShake(owner);
    case CEffectBossDeath::kNumber: return new CEffectBossDeath(owner);
    case CEffectMove::kNumber: return new CEffectMove(owner);
    case CEffectSpecialMove::kNumber: return new CEffectSpecialMove(owner);
    case CEffectHaikeiYure::kNumber: return new CEffectHaikeiYure(owner);
    case CEffectNoise::kNumber: return new CEffectNoise(owner);
    case CEffectCharaRaster::kNumber: return new CEffectCharaRaster(owner);
    case CEffectCharaBure::kNumber: return new CEffectCharaBure(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
