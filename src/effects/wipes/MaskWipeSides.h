// The three pictures of a mask wipe: FROM (the running layer's picture or the
// saved screen), TO (another layer's picture or the saved screen) and the
// mask (a third layer's picture), each with the point of it that stands on
// the screen's top-left corner.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAllEffect;
class CPicture;

struct SMaskWipeSide {
  CPicture* picture = nullptr;
  bool saved = false;  // the saved screen
  int32_t x = 0, y = 0;
  // Row y of the screen-sized window, from the offset on.
  const uint32_t* Row(int32_t row) const;
};

struct SMaskWipeSides {
  SMaskWipeSide from, to, mask;
};

// false when something is missing: no mask layer (-1), a missing picture, a
// 256-colour picture, or one narrower or lower than the screen. Layer numbers
// are clamped to 0..31; offsets are the layers' destinations negated, held
// inside each picture.
bool ChooseMaskWipeSides(CAllEffect* owner, int32_t layer, bool fromSaved, bool toSaved, int32_t toLayer,
                         int32_t maskLayer, SMaskWipeSides* out);

// Shows one side alone: the saved screen copied back, or the layer picture
// put whole and opaque at (0, 0).
void ShowMaskWipeSide(const SMaskWipeSide& side);

}  // namespace tsumugi
