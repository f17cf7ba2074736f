// The picture button: a cell of a picture sheet in four display states (0
// normal, 1 pointer over it, 2 clicked, 3 disabled) whose settings are the setup
// keys under its name. The owner steps it once a frame (Calcu) and draws it
// (Print). The button's stepping and drawing land with the interface parts: for
// now Calcu reports nothing and Print draws nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CButtonSetup;
class CInputStatus;
class CNameList;
class CPicture;

class CCommonButton {
 public:
  static constexpr int kStates = 4;
  static constexpr int kAccelKeys = 3;
  static constexpr int32_t kDisabledState = 3;

  // A button with the built-in defaults; with a setup list its settings are read
  // under name (the list stays the caller's and must outlive the button).
  // backPicture (may be null) is put back under the button before it is drawn.
  CCommonButton(const CNameList* setupList = nullptr, const char* name = nullptr, CPicture* backPicture = nullptr);
  virtual ~CCommonButton();
  CCommonButton(const CCommonButton&) = delete;
  CCommonButton& operator=(const CCommonButton&) = delete;

  // Frees the button's own settings.
  virtual void Release();

  // Back to the starting state: state and animation counters reset, a disabled
  // button shown in the disabled state.
  void Init();
  // enabled 1, or enabled 0 with the disabled look (state 3).
  void SetEnabled(int32_t on);
  // The size of one cell of the sheet and of the drawn area.
  void SetSize(int32_t w, int32_t h);

  ButtonResult Calcu(CInputStatus* input);
  void Print();

  int32_t exists = 1;
  int32_t enabled = 1;
  int32_t printX = 0;
  int32_t printY = 0;
  int32_t sizeX = 1;
  int32_t sizeY = 1;
  int32_t cancelFlag = 0;  // 1: a right click also triggers the button
  int32_t wheelUpFlag = 0;
  int32_t wheelDownFlag = 0;
  int32_t checkPicX = 0;
  int32_t checkPicY = 0;
  int32_t checkDeltaX = 0;
  int32_t checkDeltaY = 0;
  int32_t checkSizeX = 1;
  int32_t checkSizeY = 1;
  int32_t noBadSoundFlag = 0;
  int32_t volumeType = 0;
  int32_t clickTime = 1;
  int32_t animePattern[kStates] = {1, 1, 1, 1};
  int32_t animeSpeed[kStates] = {1, 1, 1, 1};
  int32_t animeType[kStates] = {1, 1, 1, 1};
  int32_t clickSound = 0;
  int32_t badSound = 0;
  int32_t enterSound = 0;
  int32_t exitSound = 0;
  int32_t enterWait = 0;
  int32_t exitWait = 0;
  int32_t printMode = 2;
  int32_t accelKey[kAccelKeys] = {-1, -1, -1};
  CPicture* picture = nullptr;      // the sheet, not owned
  CPicture* backPicture = nullptr;  // not owned
  int32_t picSrcX[kStates] = {};
  int32_t picSrcY[kStates] = {};
  int32_t tateYoko = 0;
  int32_t state = 0;
  int32_t stateCounter = 0;
  int32_t enteredOnce = 0;
  int32_t leftOnce = 0;
  int32_t animeCounter[kStates] = {};
  int32_t currentFrame = 0;
  int32_t nextFrame = 0;
  int32_t blendPercent = 100;
  int32_t wheelReverseFlag = 0;
  int32_t id = 0;
  const char* pictureName = nullptr;      // inside the setup list
  const CNameList* setupList = nullptr;   // not owned
  std::unique_ptr<CButtonSetup> settings;  // owned, or none
  int32_t ignoreCountdown = 0;
};

}  // namespace tsumugi
