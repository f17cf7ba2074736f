// The Nature family of the effect collection: leaf spiral 104, sparkles 42,
// steamed window 97, dappled light 78, fish 111.
#include "effects/collection/CEffectBathWindow.h"
#include "effects/collection/CEffectFish.h"
#include "effects/collection/CEffectKira.h"
#include "effects/collection/CEffectKomorebi.h"
#include "effects/collection/CEffectKonoha.h"
#include "effects/collection/CollectionEffects.h"

namespace tsumugi {

CCommonEffect* CreateNatureEffect(int32_t number, CAllEffect* owner) {
  switch (number) {
    case CEffectKonoha::kNumber: return new CEffectKonoha(owner);
    case CEffectKira::kNumber: return new CEffectKira(owner);
    case CEffectBathWindow::kNumber: return new CEffectBathWindow(owner);
    case CEffectKomorebi::kNumber: return new CEffectKomorebi(owner);
    case CEffectFish::kNumber: return new CEffectFish(owner);
    default: return nullptr;
  }
}

}  // namespace tsumugi
