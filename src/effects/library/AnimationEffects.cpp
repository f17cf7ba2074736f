// The animations of the layer-effect library (19, 63, 79, 98, 137).
#include "effects/library/CEffectAnimation.h"
#include "effects/library/CEffectAnime.h"
#include "effects/library/CEffectFullAnime.h"
#include "effects/library/CEffectKomaAnime.h"
#include "effects/library/CEffectMePachiKuchiPaku.h"
#include "effects/library/LibraryEffects.h"

namespace tsumugi {

// Turns a number into a newly allocated animation effect tied to the given owner. The numbers live
// in the effect classes, so changing one there moves its case here too. Null means only that no
// class here has the number; a failed allocation throws instead.
CCommonEffect* CreateAnimationEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectAnime::kNumber: return new CEffectAnime(owner);
    case CEffectKomaAnime::kNumber: return new CEffectKomaAnime(owner);
    case CEffectFullAnime::kNumber: return new CEffectFullAnime(owner);
    case CEffectMePachiKuchiPaku::kNumber: return new CEffectMePachiKuchiPaku(owner);
    case CEffectAnimation::kNumber: return new CEffectAnimation(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
