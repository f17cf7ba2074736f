/*
 * Runs the title menu: the constructor reads the settings once, Init resets the state at each
 * entry, Calcu picks the next step and Print draws it. Calcu leaves either through LeaveTo, which
 * names a mode, or through StartNewGame, which only records a request that ReturnResult later
 * turns into a running story. newGameRequest_ tells the two apart, so both exits set it before
 * calling ExitToMode. startCounter_ paces the buttons' arrival, while restartCounter_ and
 * autoTestCountdown_ can end the screen without a click.
 */
#include "modes/system/CCommonTitle.h"

#include <algorithm>
#include <string>

#include "base/TextCut.h"
#include "core/CChoiceRecorder.h"
#include "core/CGameCallBack.h"
#include "modes/story/CAutoSelectRoute.h"
#include "modes/story/CCommonBackLog.h"
#include "modes/system/SystemModeSetup.h"
#include "text/PlayerNames.h"
#include "ui/CMenuButtonGrid.h"
#include "ui/CMenuButtonSetup.h"

namespace tsumugi {
namespace {

constexpr int32_t kTitleMode = 4;
constexpr int32_t kLoadMode = 5;
constexpr int32_t kConfigMode = 12;
constexpr int32_t kExtrasMode = 15;
constexpr int32_t kBackLogMode = 7;

// A default name is cut at the last whole character that fits the 15 bytes of
// the name buffer.
void CopyName(char* buffer, const char* name) {
  // A null default name leaves the buffer as it was.
  if (name) CopyCp932Cut(buffer, kPlayerNameSize, name, kPlayerNameSize - 1);
}

}  // namespace

CCommonTitle::CCommonTitle(CGameCallBack* game) : CMenuScreen(game) {
  modeNumber_ = kTitleMode;
  LoadSetupListIfShipped(this, "title", 64);
  ReadMenuSetup(5);
  // The two variables are looked up by name only when there are extra modes; a negative
  // extReturnVar_ later counts as no variable.
  if (extModeNumber_ > 0 && game_) {
    if (setup_->extModeCheckVarName) extCheckVar_ = game_->GetVarNumber(setup_->extModeCheckVarName);
    if (setup_->extModeReturnVarName) extReturnVar_ = game_->GetVarNumber(setup_->extModeReturnVarName);
  }
  MakeGrid();
  autoRestartTime_ = SetupIntOr(this, "autoRestartTime", 0);
  filenameBG_ = SetupTextOr(this, "filenameBG", "title_bg");
  scriptEndIsModeEnd_ = SetupIntOr(this, "scriptEndIsModeEnd", 0);
  restartNextMode_ = SetupModeOr(this, "restartNextMode", 1);
  ReadMenuTailSetup();
}

// A virtual call made in the base destructor would no longer reach this class, so End is called
// here as well.
CCommonTitle::~CCommonTitle() { End(); }

void CCommonTitle::End() { CMenuScreen::End(); }

int CCommonTitle::Init() {
  newGameRequest_ = 0;
  if (!game_ || !grid_) return 0;
  game_->MarkSpecialVoiceUnchecked();
  if (game_->Config().resetNameByStartTitle) {
    CopyName(PlayerFamilyName, game_->GetDefaultFamilyName());
    CopyName(PlayerGivenName, game_->GetDefaultGivenName());
  }
  // The cast gives null when mode 7 has no object or one of another type, and the backlog is then
  // left alone.
  if (auto* backLog = dynamic_cast<CCommonBackLog*>(game_->GetModeObject(kBackLogMode))) backLog->Clear();
  game_->SetLayerOnMask(0);
  startCounter_ = 0;
  game_->CountTitleEntry();
  game_->StopAllSound();
  game_->ResetSkipAuto();
  // Clears variables 100-199 and 1200-2199; this loop and the next leave the numbers in between
  // untouched.
  for (int32_t i = 100; i < 200; ++i) game_->SetVar(i, 0);
  for (int32_t i = 1200; i < 2200; ++i) game_->SetVar(i, 0);
  OpenPage();
  restartCounter_ = 0;
  game_->RestoreFrameTime();
  autoTestCountdown_ = game_->Config().autoDebugWait;
  LoadBackground();
  LoadPageSheets();
  grid_->Init();
  ShowMiniGameAreasUnlessComingIn();
  game_->ModeHook();
  return 0;
}

int CCommonTitle::DecodeButtonResult(int32_t result) {
  if (result == kButtonNothing) return -1;
  // The sound is stored as its number + 1, with 0 for none: 3 plays system sound 2. It plays for
  // results that are not decisions too, while only a decided item is returned.
  if (ButtonHasSound(result) && ButtonSound(result) > 0 && game_) game_->PlaySystemSound(ButtonSound(result) - 1, 0);
  if (ButtonEvent(result) == kButtonDecided && ButtonHasItem(result)) return ButtonItem(result);
  return -1;
}

int CCommonTitle::LeaveTo(int32_t mode) {
  newGameRequest_ = 0;
  return ExitToMode(mode);
}

int CCommonTitle::StartNewGame(int32_t entry) {
  newGameRequest_ = 1;
  newGameEntry_ = entry;
  return ExitToMode(-1);
}

int CCommonTitle::Calcu() {
  if (!game_ || !grid_) return -1;
  if (!StepComingIn()) {
    const ButtonResult word = grid_->enabled ? grid_->Calcu(input_) : kButtonNothing;
    const int32_t item = DecodeButtonResult(word);
    const bool walkDone = IsAutoWalkDone(game_->GetChoiceRecorder());
    // The countdown falls only in test mode with the walk unfinished. A wait of 0 or 1 starts the
    // game on the first frame that gets here, ahead of an item chosen in that frame.
    if (game_->Config().autoDebugMode && !walkDone && --autoTestCountdown_ <= 0) {
      game_->SetBackScriptMode(0);
      game_->RestoreFrameTime();
      return StartNewGame(0);
    }
    if (item >= 0) {
      game_->SetBackScriptMode(0);
      game_->RestoreFrameTime();
      switch (item) {
        case kItemStart:
          return StartNewGame(0);
        case kItemLoad:
          game_->SnapshotForSave();
          game_->SetSceneMode(0);
          game_->SetModeReturnMode(kLoadMode, kTitleMode);
          return LeaveTo(kLoadMode);
        case kItemConfig:
          game_->SnapshotForSave();
          game_->SetModeReturnMode(kConfigMode, kTitleMode);
          return LeaveTo(kConfigMode);
        case kItemExtras:
          return LeaveTo(kExtrasMode);
        case kItemQuit:
          game_->CloseGame();
          return -1;
        default:
          break;
      }
      int32_t m = 0, entry = 0;
      // Items past the fixed ones lead to a mode when m is 1 or more, otherwise into the story at
      // the given entry.
      if (MenuTarget(item, 4, &m, &entry)) {
        if (m >= 1) {
          game_->SetModeReturnMode(m, kTitleMode);
          return LeaveTo(m);
        }
        return StartNewGame(entry);
      }
    }
  }
  // Counts frames from Init, those of the buttons' arrival included: 600 leaves on the 600th call,
  // 0 turns it off. A choice in the same frame has already returned above.
  if (autoRestartTime_ >= 1) {
    ++restartCounter_;
    if (restartCounter_ >= autoRestartTime_) return LeaveTo(restartNextMode_);
  }
  if (scriptEndIsModeEnd_ && backScriptFlag_ && backScriptResult_) return LeaveTo(restartNextMode_);
  return -1;
}

int CCommonTitle::Print() {
  PrintScreenBackground(game_, backScriptFlag_, screenPicture_);
  if (!grid_ || startCounter_ < menuStart_.waitTime) return 0;
  // With a wait of 10 and an effect of 20, counts 0-9 show the background alone, 10-29 move the
  // buttons with steps 0-19, and from 30 they are drawn in place.
  if (startCounter_ < menuStart_.waitTime + menuStart_.effectTime) {
    RequestFullRedraw();
    grid_->PrintMove(startCounter_ - menuStart_.waitTime, menuStart_.effectTime, menuStart_.effectType, menuStart_.deltaX,
                     menuStart_.deltaY);
    return 0;
  }
  grid_->Print();
  return 0;
}

void CCommonTitle::PrintForExitScreen() { Print(); }

int CCommonTitle::PrintAll() {
  RequestFullRedraw();
  // The grid gets a null input here and its result is dropped, so a redraw can't choose an item.
  if (grid_ && grid_->enabled) grid_->Calcu(nullptr);
  return Print();
}

void CCommonTitle::ReturnResult() {
  if (!newGameRequest_ || !game_) return;
  if (createExitScreenFlag_) CreateExitScreen();
  game_->SetSceneMode(0);
  // Entry 0 is the ordinary start and passes no variable (-1). Entry 3 with extReturnVar_ 120
  // passes 120 and 3.
  const int32_t var = (newGameEntry_ == 0 || extReturnVar_ < 0) ? -1 : extReturnVar_;
  game_->StartGame(0, 0, var, newGameEntry_);
  game_->SetScriptRun(1);
  // Cleared once used, so a second call starts nothing.
  newGameRequest_ = 0;
}

}  // namespace tsumugi
