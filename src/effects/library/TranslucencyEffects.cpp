// The translucency and reveals of the layer-effect library (8, 9, 40, 72, 99, 109, 110, 113, 121, 123).
#include "effects/library/CEffectCTrans.h"
#include "effects/library/CEffectChange.h"
#include "effects/library/CEffectCharaGhost.h"
#include "effects/library/CEffectCharaMaskAppear.h"
#include "effects/library/CEffectColorAddSub.h"
#include "effects/library/CEffectDualMask.h"
#include "effects/library/CEffectLupin.h"
#include "effects/library/CEffectMeisai.h"
#include "effects/library/CEffectOldLamp.h"
#include "effects/library/CEffectTrans.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// Each call makes a fresh object, so two calls with the same number give two independent effects,
// and each must be deleted by whoever holds it. The order of the cases has no influence on the
// result, because the kNumber constants have to differ for the switch to compile.
CCommonEffect* CreateTranslucencyEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectTrans::kNumber: return new CEffectTrans(owner);
    case CEffectCTrans::kNumber: return new CEffectCTrans(owner);
    case CEffectChange::kNumber: return new CEffectChange(owner);
    case CEffectMeisai::kNumber: return new CEffectMeisai(owner);
    case CEffectColorAddSub::kNumber: return new CEffectColorAddSub(owner);
    case CEffectOldLamp::kNumber: return new CEffectOldLamp(owner);
    case CEffectCharaGhost::kNumber: return new CEffectCharaGhost(owner);
    case CEffectLupin::kNumber: return new CEffectLupin(owner);
    case CEffectDualMask::kNumber: return new CEffectDualMask(owner);
    case CEffectCharaMaskAppear::kNumber: return new CEffectCharaMaskAppear(owner);
    // Reached when number equals none of the constants above, negative numbers included if no
    // class uses them; the result must be tested before use.
    default: return nullptr;
  }
}

}  // namespace tsumugi
