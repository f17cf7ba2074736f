// What the title and the extras menu share: the menu's button setup and its
// grid of picture buttons on pages (the page kept in the extra modes' check
// variable), the way the buttons come in before the menu takes input, the
// mini-game start areas that become live with the menu, the background and
// the music defaults (piece 1, restarted on every entry).
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {

class CCommonButton;
class CMenuButtonGrid;
class CMenuButtonSetup;

class CMenuScreen : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;
  // The grid and the setup released.
  void End() override;

  CMenuButtonGrid* Grid() const { return grid_; }
  const CMenuButtonSetup* MenuSetup() const { return setup_; }
  int32_t CurrentPage() const { return page_; }
  int32_t StartCounter() const { return startCounter_; }
  int32_t ExtReturnVar() const { return extReturnVar_; }

 protected:
  // The menu's keys after its list: the button setup ("basicButtonNumber",
  // basicDefault by default), the back-script keys, "mustAllPrintFlag",
  // "miniGameFlag", the way the buttons come in, and the basic and extra
  // button counts; the screen draws by its changes.
  void ReadMenuSetup(int32_t basicDefault);
  // The grid on the screen's picture (none under a back script), button j of
  // every page on the shared picture FirstPicture() + j.
  void MakeGrid();
  // Piece 1 restarted on every entry unless the list says otherwise, then the
  // music, fade and enter/exit voice keys: the last of the constructor.
  void ReadMenuTailSetup();
  // The first shared picture of the buttons.
  int32_t FirstPicture() const;
  // The page kept in the extra modes' check variable (0 without one), held to
  // the grid's pages; the grid on it.
  void OpenPage();
  // The background "sys\<filenameBG>" into the screen picture, unless a back script runs.
  void LoadBackground();
  // The sheets of the current page's buttons loaded again.
  void LoadPageSheets();
  // A button's sheet loaded again when it names one.
  static void LoadSheet(CCommonButton* button);
  // The menu is shown: the mini-game start areas of this screen become live.
  void ShowMiniGameAreas();
  // The same at once when the buttons do not come in.
  void ShowMiniGameAreasUnlessComingIn();
  // While the buttons come in: the counter steps on (a click ends the coming
  // in), and when it ends the mini-game areas become live. False once the
  // menu takes input.
  bool StepComingIn();
  // What a decided basic button past the fixed ones or an extra button does:
  // the mode it opens in *mode (0: none, the story starts instead) and the
  // story's entry point in *entry (firstEntry - item for a basic button, k + 1
  // for extra button k); the scene mode ends. False for any other item.
  bool MenuTarget(int32_t item, int32_t firstEntry, int32_t* mode, int32_t* entry);

  CMenuButtonGrid* grid_ = nullptr;    // owned
  CMenuButtonSetup* setup_ = nullptr;  // owned
  int32_t page_ = 0;
  int32_t extModeNumber_ = 0;
  int32_t basicCount_ = 0;
  int32_t extCount_ = 0;
  int32_t extCheckVar_ = -1;
  int32_t extReturnVar_ = -1;
  int32_t startCounter_ = 0;
  SMenuStart menuStart_;
  const char* filenameBG_ = nullptr;
};

}  // namespace tsumugi
