// What the status and party screens share: the slots with their control
// buttons and their order in script variables, the button offsets from a
// slot, the background, the layouts with their variable and radio buttons,
// and the way out through the back button.
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"
#include "modes/gamesystem/CSlotControls.h"

namespace tsumugi {

class CCommonRadioButtonGroup;
class CPicture;

class CSlotScreen : public CCommonGeneral {
 public:
  explicit CSlotScreen(CGameCallBack* game) : CCommonGeneral(game) {}

  // Over another screen the slots keep what lies under them (see the screens' PrintFree).
  bool FreePrintKeepsUnder() const override { return true; }

  // The layout index: the layout variable's value held to the layouts there
  // are (0 without a variable or for a negative value).
  int32_t GetPlaceSet() const;
  // The slots' order and switches from their variables, and back into them.
  void ReadOrder();
  void WriteOrder();
  CCommonRadioButtonGroup* Radio() const { return radio_; }
  int32_t LayoutCount() const { return layoutCount_; }

 protected:
  static constexpr int kStay = -2;
  // "mustAllPrintFlag" (off by default: the screen draws by its changes) and
  // "filenameBG".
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
  // The layout variable named under key.
  void ReadLayoutVar(const char* key);
  // "useRadio": with more than one layout, the layout radio group on the
  // screen's picture, member j on the shared pictures firstPicture + 2j and
  // firstPicture + 2j + 1. The first shared picture after those it took.
  int32_t ReadLayoutRadio(CPicture* back, int32_t firstPicture);
  // The back button and both states of every radio member loaded again.
  void ReloadBackAndRadio();
  // The layout radio on the current layout.
  void SelectLayoutRadio();
  // A decided slot control writes the order back; true then.
  bool StepSlots();
  // A decided layout radio member is written to the layout variable; true then.
  bool StepLayoutRadio();
  // The back button, the slot controls and the layout radio drawn.
  void PrintControls();
  // The slot controls and the layout radio released.
  void ReleaseControls();
  // The back button's step: kStay when it was not decided, else what Calcu
  // returns: opened by the story's command, the screen lets the script run
  // again and stays; otherwise the story is put back at the end of the frame and the
  // screen leaves to its return mode.
  int BackStep();

  CSlotControls slots_;
  CSlotControls::SOffsets offsets_;
  const char* filenameBG_ = nullptr;
  int32_t layoutCount_ = 1;
  int32_t layoutVar_ = -1;
  int32_t useRadio_ = 0;
  CCommonRadioButtonGroup* radio_ = nullptr;  // owned
};

}  // namespace tsumugi
