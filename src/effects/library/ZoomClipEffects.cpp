// The zoom, clips and masks of the layer-effect library (28, 37, 68, 84, 103, 122, 136).
#include "effects/library/CEffectBGZoomIn.h"
#include "effects/library/CEffectCircle.h"
#include "effects/library/CEffectClipZoomIn.h"
#include "effects/library/CEffectCurtain.h"
#include "effects/library/CEffectFusuma.h"
#include "effects/library/CEffectTaClip.h"
#include "effects/library/CEffectTarget1.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// Maps the number to a new object of the class that carries it as kNumber. The pointer is not kept
// here, so the caller holds the only reference this function gives out.
CCommonEffect* CreateZoomClipEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectCircle::kNumber: return new CEffectCircle(owner);
    case CEffectBGZoomIn::kNumber: return new CEffectBGZoomIn(owner);
    case CEffectCurtain::kNumber: return new CEffectCurtain(owner);
    case CEffectFusuma::kNumber: return new CEffectFusuma(owner);
    case CEffectTarget1::kNumber: return new CEffectTarget1(owner);
    case CEffectClipZoomIn::kNumber: return new CEffectClipZoomIn(owner);
    case CEffectTaClip::kNumber: return new CEffectTaClip(owner);
    // Null stands for "not one of these", which leaves the caller free to look for the number
    // elsewhere.
    default: return nullptr;
  }
}

}  // namespace tsumugi
