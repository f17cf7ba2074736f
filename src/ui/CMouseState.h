// The game's mouse record of one frame: position on the game screen, the three
// buttons (held now, held in the previous frame, clicked this frame), the wheel
// step and the system's swapped-buttons setting.
#pragma once

#include <cstdint>

namespace tsumugi {

class CMouseState {
 public:
  // Every mode entry marks the buttons as held in the previous frame and clears
  // the clicks, so a button held across a mode change is no click. full also
  // clears the position, the held buttons, the wheel and the two spare words.
  void Reset(int32_t full);

  int32_t x = 0;
  int32_t y = 0;
  int32_t leftDown = 0;
  int32_t rightDown = 0;
  int32_t middleDown = 0;
  int32_t previousLeft = 0;
  int32_t previousRight = 0;
  int32_t previousMiddle = 0;
  int32_t leftClicked = 0;
  int32_t rightClicked = 0;
  int32_t middleClicked = 0;
  int32_t wheel = 0;  // -1 towards the user, 0, +1 away
  int32_t spare[2] = {};
  int32_t buttonsSwapped = 0;
};

}  // namespace tsumugi
