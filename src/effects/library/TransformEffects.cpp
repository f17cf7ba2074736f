// The picture transforms of the layer-effect library (36, 62, 64, 65, 67, 105, 119).
#include "effects/library/CEffectBSpline2.h"
#include "effects/library/CEffectBezierMove.h"
#include "effects/library/CEffectMovieWarp.h"
#include "effects/library/CEffectPers.h"
#include "effects/library/CEffectStretch.h"
#include "effects/library/CEffectStretchBlt.h"
#include "effects/library/CEffectTurn.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// The caller receives a plain pointer and with it the duty to delete the object. The owner pointer
// is handed on to the constructor untested, so a null owner does not stop the creation.
CCommonEffect* CreateTransformEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectStretch::kNumber: return new CEffectStretch(owner);
    case CEffectBezierMove::kNumber: return new CEffectBezierMove(owner);
    case CEffectTurn::kNumber: return new CEffectTurn(owner);
    case CEffectStretchBlt::kNumber: return new CEffectStretchBlt(owner);
    case CEffectPers::kNumber: return new CEffectPers(owner);
    case CEffectMovieWarp::kNumber: return new CEffectMovieWarp(owner);
    case CEffectBSpline2::kNumber: return new CEffectBSpline2(owner);
    // No fallback effect is made for an unmatched number; the null return is the only sign of it.
    default: return nullptr;
  }
}

}  // namespace tsumugi
