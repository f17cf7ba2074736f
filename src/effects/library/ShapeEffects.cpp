// The geometric shapes of the layer-effect library (87, 88, 89, 114, 115, 116, 117, 118).
#include "effects/library/CEffectGeoBox.h"
#include "effects/library/CEffectGeoBoxAdd.h"
#include "effects/library/CEffectGeoCircle.h"
#include "effects/library/CEffectGeoCircleAdd.h"
#include "effects/library/CEffectGeoPolygon.h"
#include "effects/library/CEffectGeoPolygonAdd.h"
#include "effects/library/CEffectGeoTorus.h"
#include "effects/library/CEffectGeoTorusAdd.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// Picks the class by comparing number with each class's kNumber, so renumbering a shape in its
// header needs no change here. A new shape needs its own case as well as its include; without the
// case its number falls through to the default.
CCommonEffect* CreateShapeEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectGeoCircle::kNumber: return new CEffectGeoCircle(owner);
    case CEffectGeoPolygon::kNumber: return new CEffectGeoPolygon(owner);
    case CEffectGeoTorus::kNumber: return new CEffectGeoTorus(owner);
    case CEffectGeoBox::kNumber: return new CEffectGeoBox(owner);
    case CEffectGeoCircleAdd::kNumber: return new CEffectGeoCircleAdd(owner);
    case CEffectGeoTorusAdd::kNumber: return new CEffectGeoTorusAdd(owner);
    case CEffectGeoPolygonAdd::kNumber: return new CEffectGeoPolygonAdd(owner);
    case CEffectGeoBoxAdd::kNumber: return new CEffectGeoBoxAdd(owner);
    // A number outside this group is an ordinary result and not an error: nothing is allocated and
    // the caller must test for null.
    default: return nullptr;
  }
}

}  // namespace tsumugi
