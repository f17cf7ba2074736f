/*
 * Resets the mouse record; the live values are cleared only when full is exactly 1, and
 * buttonsSwapped survives either way.
 */
#include "ui/CMouseState.h"

namespace tsumugi {

void CMouseState::Reset(int32_t full) {
  previousLeft = previousRight = previousMiddle = 1;
  leftClicked = rightClicked = middleClicked = 0;
  if (full == 1) {
    x = y = 0;
    leftDown = rightDown = middleDown = 0;
    wheel = 0;
    spare[0] = spare[1] = 0;
  }
}

}  // namespace tsumugi
