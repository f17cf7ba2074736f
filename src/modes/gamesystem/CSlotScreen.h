// What the status and party screens share: the slots with their control
// buttons, the button offsets from a slot, the background, the layout radio
// buttons' pictures and the way out through the back button.
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"
#include "modes/gamesystem/CSlotControls.h"

namespace tsumugi {

class CCommonRadioButtonGroup;

class CSlotScreen : public CCommonGeneral {
 public:
  explicit CSlotScreen(CGameCallBack* game) : CCommonGeneral(game) {}

 protected:
  static constexpr int kStay = -2;
  // "mustAllPrintFlag" read and then always on, and "filenameBG".
  void ReadScreenSetup();
  // "checkPrintDeltaX" (100), "checkPrintDeltaY" (0), "upPrintDeltaX" (150),
  // "upPrintDeltaY" (0), "downPrintDeltaX" (150), "downPrintDeltaY" (50).
  void ReadOffsets();
  // The base's readers every screen runs last: free print, the back button,
  // the quick-button switches, music, fades, voices, the date layer and the
  // anime layers.
  void ReadBaseSetup();
  // The background "sys\<filenameBG>" into the screen picture, unless a back script runs.
  void LoadBackground();
  // The back button and both states of every radio member loaded again.
  void ReloadBackAndRadio(CCommonRadioButtonGroup* radio);
  // The back button's step: kStay when it was not decided, else what Calcu
  // returns: opened by the story's command, the screen lets the script run
  // again and stays; otherwise the story is put back at the end of the frame and the
  // screen leaves to its return mode.
  int BackStep();

  CSlotControls slots_;
  CSlotControls::SOffsets offsets_;
  const char* filenameBG_ = nullptr;
};

}  // namespace tsumugi
