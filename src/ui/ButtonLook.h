// What a picture button's settings (CButtonSetup) and the button itself
// (CCommonButton) both hold, with the same defaults: the frame animation of
// each display state, the sounds and waits of its events, how it is drawn and
// hit, and which triggers besides a left click it answers. The settings hand
// them to the button whole.
#pragma once

#include <cstdint>

namespace tsumugi {

struct SButtonLook {
  static constexpr int kStates = 4;
  static constexpr int kAccelKeys = 3;

  int32_t animePattern[kStates] = {1, 1, 1, 1};
  int32_t animeSpeed[kStates] = {1, 1, 1, 1};
  int32_t animeType[kStates] = {1, 1, 1, 1};
  int32_t clickSound = 0;
  int32_t badSound = 0;
  int32_t enterSound = 0;
  int32_t exitSound = 0;
  int32_t enterWait = 0;
  int32_t exitWait = 0;
  int32_t printMode = 2;  // 0 rectangle and opaque, 1 mask, 2+ mask and cross-fades
  int32_t cancelFlag = 0;  // 1: a right click also triggers the button
  int32_t wheelUpFlag = 0;
  int32_t wheelDownFlag = 0;
  int32_t wheelReverseFlag = 0;
  int32_t tateYoko = 0;  // 1: the frames of a state run to the right in the sheet
  int32_t volumeType = 0;
  int32_t checkPicX = 0;
  int32_t checkPicY = 0;
  int32_t checkDeltaX = 0;
  int32_t checkDeltaY = 0;
};

}  // namespace tsumugi
