// The picture button: a cell of a picture sheet in four display states (0
// normal, 1 pointer over it, 2 clicked, 3 disabled) with a frame animation per
// state, a hit rectangle (or the mask of a check cell), triggers (left click on
// it, right click for a cancel button, wheel steps, accelerator keys), sounds
// for click, refusal, entry and exit, and a click time between the pressed and
// the decided result. The owner steps it once a frame (Calcu, with the frame's
// input or none) and draws it (Print); the button never calls the game: the
// owner hands the result word to the mode base, which plays its sound.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/ButtonLook.h"
#include "ui/ButtonResult.h"

namespace tsumugi {

class CButtonSetup;
class CInputStatus;
class CNameList;
class CPicture;

class CCommonButton : public SButtonLook {
 public:
  static constexpr int32_t kNormalState = 0;
  static constexpr int32_t kOverState = 1;
  static constexpr int32_t kClickedState = 2;
  static constexpr int32_t kDisabledState = 3;

  // A button with the built-in defaults; with a setup list its settings are read
  // under name (the list stays the caller's and must outlive the button).
  // backPicture (may be null) is put back under the button before it is drawn.
  CCommonButton(const CNameList* setupList = nullptr, const char* name = nullptr, CPicture* backPicture = nullptr);
  virtual ~CCommonButton();
  CCommonButton(const CCommonButton&) = delete;
  CCommonButton& operator=(const CCommonButton&) = delete;

  // Frees the button's own settings; the setup list and the pictures stay.
  virtual void Release();

  // Back to the starting state: ignore countdown, state and animation counters
  // reset, a disabled button shown in the disabled state.
  void Init();
  // enabled 1, or enabled 0 with the disabled look (state 3).
  void SetEnabled(int32_t on);
  // Size and check size become (w, h); the state sources become (k * w, 0) for
  // state k, or (0, k * h) with the vertical layout flag.
  void SetSize(int32_t w, int32_t h);

  // One frame's step with the frame's input (null: no input this frame).
  ButtonResult Calcu(CInputStatus* input);
  // Draws the current state's animation frame (cross-faded for the fading
  // types) and advances that animation; draws whether or not the button exists.
  void Print();
  // Restarts the current state's animation and draws its frame 0 at the print
  // position plus the offset, through the mask at percent (100: plain mask put).
  void PrintAt(int32_t percent, int32_t offsetX, int32_t offsetY);

  // The sheet position of frame `frame` of state `state`; a strip longer than
  // the sheet continues in the next column (or row).
  void GetFrameSource(int32_t state, int32_t frame, int32_t* x, int32_t* y) const;
  // 1 when the screen point lies on the button (hit rectangle, and with print
  // mode 1 or above an opaque pixel of the check cell).
  int HitTest(int32_t x, int32_t y) const;
  // The result word: event, sound (<= 0 none) with the volume type (-1 none),
  // id (< 0 none).
  static ButtonResult MakeResult(uint32_t event, int32_t sound, int32_t id, int32_t volumeType);

  // The steps of Calcu and Print.
  int IsHit(const CInputStatus* input) const;
  int IsTriggered(const CInputStatus* input) const;
  // The animation step of the current state into currentFrame, nextFrame and
  // blendPercent (the sheet arithmetic shared with every animated part).
  void StepAnime();
  // Zeroes the animation counters of every state except the current one.
  void ClearOtherCounters();

  int32_t exists = 1;
  int32_t enabled = 1;
  int32_t printX = 0;
  int32_t printY = 0;
  int32_t sizeX = 1;
  int32_t sizeY = 1;
  int32_t checkSizeX = 1;
  int32_t checkSizeY = 1;
  int32_t noBadSoundFlag = 0;
  int32_t clickTime = 1;
  int32_t accelKey[kAccelKeys] = {-1, -1, -1};  // virtual-key codes 0-255, -1 none
  CPicture* picture = nullptr;      // the sheet, not owned
  CPicture* backPicture = nullptr;  // not owned
  int32_t picSrcX[kStates] = {};
  int32_t picSrcY[kStates] = {};
  int32_t state = 0;
  int32_t stateCounter = 0;
  int32_t enteredOnce = 0;
  int32_t leftOnce = 0;
  int32_t animeCounter[kStates] = {};
  int32_t currentFrame = 0;
  int32_t nextFrame = 0;
  int32_t blendPercent = 100;
  int32_t id = 0;
  const char* pictureName = nullptr;      // inside the setup list; the owner loads the sheet
  const CNameList* setupList = nullptr;   // not owned
  std::unique_ptr<CButtonSetup> settings;  // owned, or none
  int32_t ignoreCountdown = 0;  // while above 0 each Calcu counts down and takes no input
};

}  // namespace tsumugi
