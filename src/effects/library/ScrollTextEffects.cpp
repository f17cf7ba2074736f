// The scrolls and text reveals of the layer-effect library (39, 80, 94, 133).
#include "effects/library/CEffectPoleScroll.h"
#include "effects/library/CEffectScroll.h"
#include "effects/library/CEffectSentence.h"
#include "effects/library/CEffectStaffRoll.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// The case labels are the classes' own kNumber constants, so two classes sharing a number would
// not compile. The new object passes to the caller, and an unmatched number yields nullptr with
// nothing allocated.
CCommonEffect* CreateScrollTextEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectScroll::kNumber: return new CEffectScroll(owner);
    case CEffectStaffRoll::kNumber: return new CEffectStaffRoll(owner);
    case CEffectPoleScroll::kNumber: return new CEffectPoleScroll(owner);
    case CEffectSentence::kNumber: return new CEffectSentence(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
