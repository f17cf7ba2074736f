// The weather of the effect collection: snow 14 and 57, petals 12, rain 13,
// rain planes 56 and 102.
#include "effects/collection/CEffectFlower.h"
#include "effects/collection/CEffectRain.h"
#include "effects/collection/CEffectRain2.h"
#include "effects/collection/CEffectRain4.h"
#include "effects/collection/CEffectSnow.h"
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

// Picks the class whose own constant equals the number and returns a new object of it, constructed
// with the owner. Two classes sharing a number here would not compile, as case labels must differ.
// CEffectSnow2 has no include named after it in the list above.
CCommonEffect* CreateWeatherEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectFlower::kNumber: return new CEffectFlower(owner);
    case CEffectRain::kNumber: return new CEffectRain(owner);
    case CEffectSnow::kNumber: return new CEffectSnow(owner);
    case CEffectRain2::kNumber: return new CEffectRain2(owner);
    case CEffectSnow2::kNumber: return new CEffectSnow2(owner);
    case CEffectRain4::kNumber: return new CEffectRain4(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
