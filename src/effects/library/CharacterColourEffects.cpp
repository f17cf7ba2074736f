// The character colours of the layer-effect library (90, 112, 120, 124, 127, 130, 131).
#include "effects/library/CEffectCharaAddSub.h"
#include "effects/library/CEffectCharaFlash.h"
#include "effects/library/CEffectCharaGrey.h"
#include "effects/library/CEffectCharaMetal.h"
#include "effects/library/CEffectCharaSepia.h"
#include "effects/library/CEffectColorBalance.h"
#include "effects/library/CEffectSaike.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// Makes the character colour effect whose kNumber matches the number and hands it the owner. Any
// other number gives null, so the result must be tested before use. The object comes from new and
// belongs to the caller. A new effect needs its own case here, and two classes with the same
// kNumber would not compile.
CCommonEffect* CreateCharacterColourEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectCharaFlash::kNumber: return new CEffectCharaFlash(owner);
    case CEffectCharaMetal::kNumber: return new CEffectCharaMetal(owner);
    case CEffectColorBalance::kNumber: return new CEffectColorBalance(owner);
    case CEffectCharaGrey::kNumber: return new CEffectCharaGrey(owner);
    case CEffectCharaSepia::kNumber: return new CEffectCharaSepia(owner);
    case CEffectSaike::kNumber: return new CEffectSaike(owner);
    case CEffectCharaAddSub::kNumber: return new CEffectCharaAddSub(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
