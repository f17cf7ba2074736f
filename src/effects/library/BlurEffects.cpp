// The blurs of the layer-effect library (77, 125, 126).
#include "effects/library/CEffectBGBokashi.h"
#include "effects/library/CEffectBokashi.h"
#include "effects/library/CEffectCharaBokashi.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// Selects a blur class by its own number and allocates it with the owner passed on. No pointer to
// the new object is kept here, so the returned one must not be dropped.
CCommonEffect* CreateBlurEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectBokashi::kNumber: return new CEffectBokashi(owner);
    case CEffectCharaBokashi::kNumber: return new CEffectCharaBokashi(owner);
    case CEffectBGBokashi::kNumber: return new CEffectBGBokashi(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
