// The distortion and texture effects of the layer-effect library (23, 26, 32, 43, 55, 74).
#include "effects/library/CEffectBura.h"
#include "effects/library/CEffectMeltDown.h"
#include "effects/library/CEffectMozaic.h"
#include "effects/library/CEffectOldFilm.h"
#include "effects/library/CEffectRaster.h"
#include "effects/library/CEffectRemember.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// Makes the distortion or texture effect whose kNumber equals the number, passing the owner to its
// constructor. A number without a case gives null and creates nothing. The caller receives a raw
// pointer from new and has to see to its deletion; no reference is kept here.
CCommonEffect* CreateDistortionEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectRaster::kNumber: return new CEffectRaster(owner);
    case CEffectRemember::kNumber: return new CEffectRemember(owner);
    case CEffectMeltDown::kNumber: return new CEffectMeltDown(owner);
    case CEffectMozaic::kNumber: return new CEffectMozaic(owner);
    case CEffectOldFilm::kNumber: return new CEffectOldFilm(owner);
    case CEffectBura::kNumber: return new CEffectBura(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
