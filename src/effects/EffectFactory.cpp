/*
 * Turns an effect number into a new effect object by asking three sources in turn: a switch over
 * single classes, then the library families, then the collection families. The first source that
 * knows the number wins, and later ones are not asked. The object comes from a plain new and
 * nothing here keeps it, so the caller has to take ownership.
 */
#include "effects/EffectFactory.h"

#include "effects/CEffectBuffer.h"
#include "effects/CEffectFadein.h"
#include "effects/CEffectFadeout.h"
#include "effects/CEffectFill.h"
#include "effects/CEffectFlash.h"
#include "effects/CEffectGet.h"
#include "effects/CEffectGradation.h"
#include "effects/CEffectLayerGrey.h"
#include "effects/CEffectLayerSepia.h"
#include "effects/CEffectLight.h"
#include "effects/CEffectNega.h"
#include "effects/CEffectNop.h"
#include "effects/CEffectOnce.h"
#include "effects/CEffectPut.h"
#include "effects/CEffectReleaf.h"
#include "effects/collection/CollectionEffects.h"
#include "effects/library/LibraryEffects.h"
#include "effects/wipes/CEffectMaskWipe.h"
#include "effects/wipes/CEffectMoveMaskWipe.h"
#include "effects/wipes/CEffectSimpleWipe.h"

namespace tsumugi {

CCommonEffect* CreateEffect(int32_t number, CAllEffect* owner) {
  // Two classes with the same kNumber in this switch stop the build as duplicate case labels. A
  // number used both here and in a family gets no such check: the class here hides the other one.
  switch (number) {
    case CEffectNop::kNumber: return new CEffectNop(owner);
    case CEffectPut::kNumber: return new CEffectPut(owner);
    case CEffectFadein::kNumber: return new CEffectFadein(owner);
    case CEffectFadeout::kNumber: return new CEffectFadeout(owner);
    case CEffectFlash::kNumber: return new CEffectFlash(owner);
    case CEffectLight::kNumber: return new CEffectLight(owner);
    case CEffectNega::kNumber: return new CEffectNega(owner);
    case CEffectReleaf::kNumber: return new CEffectReleaf(owner);
    case CEffectGradation::kNumber: return new CEffectGradation(owner);
    case CEffectFill::kNumber: return new CEffectFill(owner);
    case CEffectSimpleWipe::kNumber: return new CEffectSimpleWipe(owner);
    case CEffectMaskWipe::kNumber: return new CEffectMaskWipe(owner);
    case CEffectBuffer::kNumber: return new CEffectBuffer(owner);
    case CEffectGet::kNumber: return new CEffectGet(owner);
    case CEffectOnce::kNumber: return new CEffectOnce(owner);
    case CEffectMoveMaskWipe::kNumber: return new CEffectMoveMaskWipe(owner);
    case CEffectLayerSepia::kNumber: return new CEffectLayerSepia(owner);
    case CEffectLayerGrey::kNumber: return new CEffectLayerGrey(owner);
    default: break;
  }
  // The layer-effect library, family by family.
  using Factory = CCommonEffect* (*)(int32_t, CAllEffect*);
  // Each family function must return null for a number it does not own, as CreateActionEffect does
  // in its default branch; a non-null answer ends the search. The order of the entries matters
  // only if two families claim the same number.
  static constexpr Factory kLibrary[] = {
      CreateCharacterColourEffect, CreateTranslucencyEffect, CreateMotionEffect, CreateZoomClipEffect,
      CreateBlurEffect,            CreateScrollTextEffect,   CreateTransformEffect, CreateAnimationEffect,
      CreateDistortionEffect,      CreateShapeEffect,
  };
  for (Factory make : kLibrary) {
    if (CCommonEffect* effect = make(number, owner)) return effect;
  }
  // The effect collection, family by family.
  static constexpr Factory kCollection[] = {
      CreateWeatherEffect,  CreateWaterSwayEffect,       CreateLightSpriteEffect,
      CreateActionEffect,   CreateRippleParticleEffect,  CreateNatureEffect,
  };
  for (Factory make : kCollection) {
    if (CCommonEffect* effect = make(number, owner)) return effect;
  }
  // An unknown number is a normal result, not an error, so the caller must test for null before
  // using the object.
  return nullptr;
}

}  // namespace tsumugi
