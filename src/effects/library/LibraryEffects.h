// The layer-effect library, by family: each family's factory makes the effect
// of a number it holds, or gives null for any other number.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAllEffect;
class CCommonEffect;

// Character colours: 90, 112, 120, 124, 127, 130, 131.
CCommonEffect* CreateCharacterColourEffect(int32_t number, CAllEffect* owner);
// Translucency and reveals: 8, 9, 40, 72, 99, 109, 110, 113, 121, 123.
CCommonEffect* CreateTranslucencyEffect(int32_t number, CAllEffect* owner);
// Motion and shake: 18, 48, 52, 61, 100, 106, 107, 132.
CCommonEffect* CreateMotionEffect(int32_t number, CAllEffect* owner);
// Zoom, clips and masks: 28, 37, 68, 84, 103, 122, 136.
CCommonEffect* CreateZoomClipEffect(int32_t number, CAllEffect* owner);
// Blurs: 77, 125, 126.
CCommonEffect* CreateBlurEffect(int32_t number, CAllEffect* owner);
// Scrolls and text reveals: 39, 80, 94, 133.
CCommonEffect* CreateScrollTextEffect(int32_t number, CAllEffect* owner);
// Picture transforms: 36, 62, 64, 65, 67, 105, 119.
CCommonEffect* CreateTransformEffect(int32_t number, CAllEffect* owner);
// Animations: 19, 63, 79, 98, 137.
CCommonEffect* CreateAnimationEffect(int32_t number, CAllEffect* owner);
// Distortion and texture: 23, 26, 32, 43, 55, 74.
CCommonEffect* CreateDistortionEffect(int32_t number, CAllEffect* owner);
// Geometric shapes: 87, 88, 89, 114, 115, 116, 117, 118.
CCommonEffect* CreateShapeEffect(int32_t number, CAllEffect* owner);

}  // namespace tsumugi
