// The effect collection (weather, water, light, drifting and flying things,
// action lines, the breaking screen), by family: each family's factory makes the
// effect of a number it holds, or gives null for any other number.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAllEffect;
class CCommonEffect;

// Weather: snow 14 and 57, petals 12, rain 13, rain planes 56 and 102.
CCommonEffect* CreateWeatherEffect(int32_t number, CAllEffect* owner);
// Water and swaying: water 24, heat haze 22, swaying 92, grass 93, waterfall 91, clouds 82.
CCommonEffect* CreateWaterSwayEffect(int32_t number, CAllEffect* owner);
// Light and small sprites: shafts 15, sun glare 51, flies 108, fill 95, the empty
// effect 1, surf 83, sand noise 29, edge-hugging sprites 27.
CCommonEffect* CreateLightSpriteEffect(int32_t number, CAllEffect* owner);
// Action: shards 81, sword cut 86, speed lines 85, slash 76.
CCommonEffect* CreateActionEffect(int32_t number, CAllEffect* owner);
// Ripples and particles: ripple 69, rainbow 96, fireflies 71, drifting petals 70.
CCommonEffect* CreateRippleParticleEffect(int32_t number, CAllEffect* owner);
// Leaves, sparkles and the rest: leaf spiral 104, sparkles 42, steamed window 97,
// dappled light 78, fish 111.
CCommonEffect* CreateNatureEffect(int32_t number, CAllEffect* owner);

}  // namespace tsumugi
