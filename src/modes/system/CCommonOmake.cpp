/*
 * Runs the extras menu: a grid of picture buttons that lead to other modes or start the story,
 * plus an optional button that unlocks CGs and scenes. The constructor builds the buttons from the
 * setup list, and Init prepares them for each entry and decides whether the unlock button is
 * shown. Calcu first serves an open dialog, then the coming-in movement, and only then the menu
 * itself. DialogStep and Calcu both unlock through UnlockAll and then call ResetButtons. Print
 * follows the same state, with dialogOpen_ and startCounter_ deciding which layers appear.
 */
#include "modes/system/CCommonOmake.h"

#include <algorithm>
#include <string>

#include "base/Ownership.h"
#include "core/CGameCallBack.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CMenuButtonGrid.h"
#include "ui/CMenuButtonSetup.h"

namespace tsumugi {
namespace {

constexpr int32_t kTitleMode = 4;
constexpr int32_t kMusicMode = 8;
constexpr int32_t kCGCharaMode = 16;
constexpr int32_t kCGMode = 17;
constexpr int32_t kSceneMode = 18;
constexpr int32_t kSceneCharaMode = 20;
// The order matters: index 0 is the yes button and index 1 the cancel button, and both the
// constructor and DialogStep rely on those positions.
constexpr const char* kDialogButtonNames[] = {"allOnDialogOk", "allOnDialogCancel"};

// The sound a word carries, played as system sound number - 1; false when it carries none.
bool PlayCarriedSound(CGameCallBack* game, ButtonResult word) {
  // Sound numbers in a button word start at 1, so 3 plays system sound 2, and 0 or less means
  // silence. The return value lets Calcu fall back to a second word.
  if (!ButtonHasSound(word) || ButtonSound(word) <= 0) return false;
  if (game) game->PlaySystemSound(ButtonSound(word) - 1, 0);
  return true;
}

// Both tests are needed before ButtonItem is used, since a decided word need not carry an item.
bool IsDecided(ButtonResult word) { return ButtonIs(word, kButtonDecided) && ButtonHasItem(word); }

}  // namespace

CCommonOmake::CCommonOmake(CGameCallBack* game) : CMenuScreen(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "omake", 256);
  ReadMenuSetup(4);
  autoCGCharaFlag_ = SetupIntOr(this, "autoCGCharaFlag", 0);
  autoSceneCharaFlag_ = SetupIntOr(this, "autoSceneCharaFlag", 0);
  cgModeExistFlag_ = SetupIntOr(this, "cgModeExistFlag", 1);
  sceneModeExistFlag_ = SetupIntOr(this, "sceneModeExistFlag", 1);
  bgmModeExistFlag_ = SetupIntOr(this, "bgmModeExistFlag", 1);
  filenameBG_ = SetupTextOr(this, "filenameBG", "title_bg2");
  if (game_) {
    if (extModeNumber_ > 0 && setup_->extModeCheckVarName) extCheckVar_ = game_->GetVarNumber(setup_->extModeCheckVarName);
    if (setup_->extModeReturnVarName) extReturnVar_ = game_->GetVarNumber(setup_->extModeReturnVarName);
    cgList_ = game_->GetCGList();
    sceneCompletion_ = game_->GetSceneCompletion();
  }
  CPicture* back = backScriptFlag_ ? nullptr : screenPicture_;
  MakeGrid();
  const int32_t first = FirstPicture();
  // A right click anywhere takes the player back to the title.
  for (int32_t p = 0; p < grid_->PageCount(); ++p) {
    if (CCommonButton* button = grid_->Button(p, kItemBack)) button->cancelFlag = 1;
  }

  allOnButtonUseFlag_ = SetupIntOr(this, "allOnButtonUseFlag", 0);
  if (allOnButtonUseFlag_) {
    allOnType_ = SetupIntOr(this, "allOnType", 0);
    allOnButton_ = new CCommonButton(setupList_, "allOnButton", back);
    // The shared pictures run in one row: basic buttons, extra buttons, the all-on button, then
    // the dialog's two. With 4 basic and 2 extra buttons the all-on button uses first + 6 and the
    // dialog first + 7 and first + 8. A new button kind must keep these offsets apart.
    allOnButton_->picture = GetCommonPicture(first + basicCount_ + extCount_);
    const char* checkName = SetupTextOr(this, "allOnCheckVar", nullptr);
    // An unknown name counts as unset.
    if (checkName && game_) allOnCheckVar_ = std::max(game_->GetVarNumber(checkName), -1);
    allOnWarningPrintFlag_ = SetupIntOr(this, "allOnWarningPrintFlag", 0);
    if (allOnWarningPrintFlag_) {
      fileNameAllOnDialog_ = SetupTextOr(this, "fileNameAllOnDialog", "ta_warning");
      allOnDialogX_ = SetupIntOr(this, "allOnDialogX", 236);
      allOnDialogY_ = SetupIntOr(this, "allOnDialogY", 160);
      allOnDialogSizeX_ = SetupIntOr(this, "allOnDialogSizeX", 340);
      allOnDialogSizeY_ = SetupIntOr(this, "allOnDialogSizeY", 145);
      allOnDialog_ = new CCommonButtonGroup(setupList_, 2, back, nullptr, kDialogButtonNames);
      for (int32_t i = 0; i < allOnDialog_->Count(); ++i) {
        CCommonButton* button = allOnDialog_->Button(i);
        // Button positions in the setup list are relative to the dialog, so an x of 20 with the
        // default dialog x of 236 ends at 256.
        button->printX += allOnDialogX_;
        button->printY += allOnDialogY_;
        button->picture = GetCommonPicture(first + basicCount_ + extCount_ + 1 + i);
      }
      allOnDialog_->Button(1)->cancelFlag = 1;
    }
  }
  ReadMenuTailSetup();
}

CCommonOmake::~CCommonOmake() { End(); }

// The destructor's call also lands in this version, so the two objects owned here are released
// before the base class clears its own.
void CCommonOmake::End() {
  ReleaseAndDelete(allOnDialog_);
  ReleaseAndDelete(allOnButton_);
  CMenuScreen::End();
}

int CCommonOmake::Init() {
  if (!game_ || !grid_) return 0;
  startCounter_ = 0;
  game_->RestoreFrameTime();
  OpenPage();
  game_->SetScriptWait();
  game_->SetClickToTitleFlag(0);
  LoadBackground();
  const int32_t exist[3] = {cgModeExistFlag_, sceneModeExistFlag_, bgmModeExistFlag_};
  for (int32_t p = 0; p < grid_->PageCount(); ++p) {
    // The columns 0 to 2 match kItemCG, kItemScene and kItemMusic, so exist must keep the enum's
    // order. The back button gets no override.
    for (int32_t j = 0; j < 3; ++j) grid_->SetExistOverride(p, j, exist[j] ? 1 : 0);
  }
  grid_->Init();
  LoadPageSheets();
  ShowMiniGameAreasUnlessComingIn();
  // Fetched again on each entry, so the menu does not depend on the pointers taken when it was
  // built.
  cgList_ = game_->GetCGList();
  sceneCompletion_ = game_->GetSceneCompletion();
  dialogOpen_ = 0;
  // Without a check variable the button is shown whenever it is in use; with one, only if the
  // variable is not zero. This is settled on entry, so a later change of the variable shows at the
  // next Init.
  allOnShown_ = allOnButtonUseFlag_ && allOnButton_ && (allOnCheckVar_ < 0 || game_->GetVar(allOnCheckVar_) != 0);
  if (allOnShown_) {
    LoadSheet(allOnButton_);
    allOnButton_->Init();
    if (allOnWarningPrintFlag_ && allOnDialog_) {
      // The dialog's background lives in workPicture_ from here until Print draws it, so that
      // picture must not be reused while the menu is current.
      if (workPicture_) workPicture_->LoadDWQ((std::string("sys\\") + fileNameAllOnDialog_).c_str(), 0);
      for (int32_t i = 0; i < allOnDialog_->Count(); ++i) LoadSheet(allOnDialog_->Button(i));
    }
  }
  game_->ModeHook();
  return 0;
}

// allOnType_ is a bit set: 1 marks the CGs, 2 the scenes, 3 both, and the default 0 neither. The
// CG part walks each list cell by cell and needs the system file as well as the list.
void CCommonOmake::UnlockAll() {
  CCommonSystemFile* systemFile = game_ ? game_->SystemFileObject() : nullptr;
  if ((allOnType_ & kAllOnCG) && cgList_ && systemFile) {
    for (int32_t c = 0; c < cgList_->ListCount(); ++c) {
      for (int32_t i = 0; i < cgList_->CellCount(c); ++i) systemFile->SetCGFlag(c, i);
    }
  }
  if ((allOnType_ & kAllOnScenes) && sceneCompletion_) sceneCompletion_->MarkAllSeen();
}

// Calls only the buttons' Init, not the mode's, so startCounter_ is kept and the menu does not
// move in a second time.
void CCommonOmake::ResetButtons() {
  if (grid_) grid_->Init();
  if (allOnButton_) allOnButton_->Init();
}

void CCommonOmake::DialogStep() {
  // Calcu sends each frame here while dialogOpen_ is set, so without a dialog the flag has to be
  // cleared or the menu would stay locked.
  if (!allOnDialog_) {
    dialogOpen_ = 0;
    return;
  }
  const ButtonResult word = allOnDialog_->CalcuIfEnabled(input_);
  switch (DecodeButtonResult(word)) {
    case 0:
      UnlockAll();
      // The box has to disappear from the screen, which takes a redraw of what lies beneath it.
      RequestFullRedraw();
      dialogOpen_ = 0;
      ResetButtons();
      break;
    case 1:
      dialogOpen_ = 0;
      ResetButtons();
      RequestFullRedraw();
      break;
    default:
      break;
  }
}

int CCommonOmake::Calcu() {
  if (!game_ || !grid_) return -1;
  if (dialogOpen_) {
    RequestFullRedraw();
    DialogStep();
    return -1;
  }
  if (StepComingIn()) return -1;
  // Both the grid and the all-on button are stepped before either result is acted on. Only one
  // sound is played, the all-on button's first. If both are decided in one frame, the grid's
  // choice wins because its branch returns.
  const ButtonResult gridWord = grid_->enabled ? grid_->Calcu(input_) : kButtonNothing;
  const ButtonResult allOnWord = allOnShown_ ? allOnButton_->Calcu(input_) : kButtonNothing;
  if (!PlayCarriedSound(game_, allOnWord)) PlayCarriedSound(game_, gridWord);
  if (IsDecided(gridWord)) {
    const int32_t item = ButtonItem(gridWord);
    game_->SetBackScriptMode(0);
    game_->RestoreFrameTime();
    switch (item) {
      case kItemCG:
        // Without the auto flag the player first picks a character in a separate mode. With it
        // that step is left out, so character 0 is set here and this menu is recorded as the mode
        // to return to. The scene case works the same way.
        if (!autoCGCharaFlag_) return ExitToMode(kCGCharaMode);
        if (cgList_) cgList_->SetCurrentChara(0);
        game_->SetModeReturnMode(kCGMode, kModeNumber);
        return ExitToMode(kCGMode);
      case kItemScene:
        if (!autoSceneCharaFlag_) return ExitToMode(kSceneCharaMode);
        if (sceneCompletion_) sceneCompletion_->SetReplayChara(0);
        game_->SetModeReturnMode(kSceneMode, kModeNumber);
        return ExitToMode(kSceneMode);
      case kItemMusic:
        return ExitToMode(kMusicMode);
      case kItemBack:
        return ExitToMode(kTitleMode);
      default:
        break;
    }
    // A story started here begins at once, without an exit fade; the menu stays
    // current until the script changes the mode.
    int32_t m = 0, entry = 0;
    if (MenuTarget(item, 3, &m, &entry)) {
      // A target of 1 or more is a mode number; anything lower starts the story at entry.
      if (m >= 1) {
        game_->SetModeReturnMode(m, kModeNumber);
        return ExitToMode(m);
      }
      game_->StartGame(0, 0, extReturnVar_, entry);
      game_->SetScriptRun(1);
    }
    return -1;
  }
  if (allOnShown_ && IsDecided(allOnWord)) {
    if (allOnDialog_) {
      dialogOpen_ = 1;
      allOnDialog_->Init();
    } else {
      // Without a warning dialog the press unlocks at once.
      UnlockAll();
      ResetButtons();
      RequestFullRedraw();
    }
  }
  return -1;
}

int CCommonOmake::Print() {
  // The menu moving in and the dialog are drawn over a whole frame.
  const bool moving = startCounter_ >= menuStart_.waitTime && startCounter_ < menuStart_.waitTime + menuStart_.effectTime;
  if (dialogOpen_ || moving) RequestFullRedraw();
  PrintBackground();
  if (!grid_ || startCounter_ < menuStart_.waitTime) return 0;
  if (moving) {
    grid_->PrintMove(startCounter_ - menuStart_.waitTime, menuStart_.effectTime, menuStart_.effectType, menuStart_.deltaX,
                     menuStart_.deltaY);
    return 0;
  }
  grid_->Print();
  if (allOnShown_ && allOnButton_) allOnButton_->Print();
  if (allOnWarningPrintFlag_ && dialogOpen_ && allOnDialog_) {
    if (workPicture_) workPicture_->Put(allOnDialogX_, allOnDialogY_, 0, 0, allOnDialogSizeX_, allOnDialogSizeY_, 1);
    allOnDialog_->Print();
  }
  return 0;
}

void CCommonOmake::PrintForExitScreen() { Print(); }

int CCommonOmake::PrintAll() {
  RequestFullRedraw();
  // Steps the grid without input and drops the result, so drawing the whole screen cannot choose
  // an item.
  if (grid_ && grid_->enabled) grid_->Calcu(nullptr);
  return Print();
}

}  // namespace tsumugi
