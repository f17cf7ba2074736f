/*
 * Resolves the sides of a mask wipe into pictures that can be read like a screen, row by row.
 * ChooseMaskWipeSides must succeed before Row is used, since Row does no checking of its own.
 */
#include "effects/wipes/MaskWipeSides.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/SavedScreen.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// A 32-bit picture whose pixels can be read over a whole screen.
bool Usable(const CPicture* p) {
  if (!p || !p->loaded || !p->HasPixels() || p->indexed) return false;
  if (p->width < ScreenPixels.width || p->height < ScreenPixels.height) return false;
  // The capacity is compared in bytes, four to a pixel, and the product is formed in 64 bits.
  return p->pixelCapacity >= int64_t{p->width} * p->height * 4;
}

bool LayerSide(CAllEffect* owner, int32_t n, SMaskWipeSide* side) {
  if (!owner) return false;
  n = std::clamp(n, 0, CAllEffect::kLayerCount - 1);
  side->picture = owner->GetLayerPicture(n);
  side->saved = false;
  if (!Usable(side->picture)) return false;
  const SLayerRect& dest = owner->records[n].currentDest;
  // Usable has made sure that the picture is at least as wide as the screen, so the upper bound is
  // not negative. A 1000-pixel picture on an 800-pixel screen with dest.x = -300 is held at x =
  // 200.
  side->x = static_cast<int32_t>(std::clamp<int64_t>(-int64_t{dest.x}, 0, side->picture->width - ScreenPixels.width));
  side->y = static_cast<int32_t>(std::clamp<int64_t>(-int64_t{dest.y}, 0, side->picture->height - ScreenPixels.height));
  return true;
}

bool SavedSide(SMaskWipeSide* side) {
  side->picture = SavedScreenPicture;
  side->saved = true;
  side->x = side->y = 0;
  return Usable(side->picture);
}

}  // namespace

const uint32_t* SMaskWipeSide::Row(int32_t row) const {
  return picture->Pixels32() + (int64_t{y} + row) * picture->width + x;
}

bool ChooseMaskWipeSides(CAllEffect* owner, int32_t layer, bool fromSaved, bool toSaved, int32_t toLayer,
                         int32_t maskLayer, SMaskWipeSides* out) {
  if (!ScreenPixels.pixels || ScreenPixels.width <= 0 || ScreenPixels.height <= 0) return false;
  if (!(fromSaved ? SavedSide(&out->from) : LayerSide(owner, layer, &out->from))) return false;
  if (!(toSaved ? SavedSide(&out->to) : LayerSide(owner, toLayer, &out->to))) return false;
  // This has to come before LayerSide, which would clamp -1 to layer 0 and use that as the mask.
  if (maskLayer == -1) return false;
  // A false return may leave out partly filled, so callers must not read it then.
  return LayerSide(owner, maskLayer, &out->mask);
}

void ShowMaskWipeSide(const SMaskWipeSide& side) {
  if (side.saved) {
    RestoreScreen();
  } else if (side.picture) {
    side.picture->PutAll(0, 0, 0);
  }
}

}  // namespace tsumugi
