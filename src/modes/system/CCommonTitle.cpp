#include "modes/system/CCommonTitle.h"

#include <algorithm>
#include <string>

#include "base/Ownership.h"
#include "base/TextCut.h"
#include "core/CChoiceRecorder.h"
#include "core/CGameCallBack.h"
#include "core/CMiniGameStartAreas.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "modes/story/CAutoSelectRoute.h"
#include "modes/story/CCommonBackLog.h"
#include "modes/system/SystemModeSetup.h"
#include "text/PlayerNames.h"
#include "ui/CCommonButton.h"
#include "ui/CMenuButtonGrid.h"
#include "ui/CMenuButtonSetup.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kTitleMode = 4;
constexpr int32_t kLoadMode = 5;
constexpr int32_t kConfigMode = 12;
constexpr int32_t kExtrasMode = 15;
constexpr int32_t kBackLogMode = 7;
constexpr int32_t kFirstTitlePicture = 3;

// A default name is cut at the last whole character that fits the 15 bytes of
// the name buffer.
void CopyName(char* buffer, const char* name) {
  if (name) CopyCp932Cut(buffer, kPlayerNameSize, name, kPlayerNameSize - 1);
}

}  // namespace

CCommonTitle::CCommonTitle(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kTitleMode;
  LoadSetupListIfShipped(this, "title", 64);
  const int32_t basic = SetupIntOr(this, "basicButtonNumber", 5);
  setup_ = new CMenuButtonSetup();
  setup_->Load(setupList_, basic);
  ReadBackScriptSetup();
  mustAllPrintFlag_ = SetupIntOr(this, "mustAllPrintFlag", 0);
  miniGameFlag_ = SetupIntOr(this, "miniGameFlag", 0);
  // The screen draws by its changes: its buttons put their background back
  // before they draw, and the mini-game start buttons have theirs put back by
  // the mode base; a back script or the menu's start draw whole frames.
  drawsByDirtyRects_ = 1;
  menuStart_ = ReadMenuStart(this);
  extModeNumber_ = setup_->extModeNumber;
  basicCount_ = setup_->basicButtonNumber;
  extCount_ = setup_->extButtonNumber;
  if (extModeNumber_ > 0 && game_) {
    if (setup_->extModeCheckVarName) extCheckVar_ = game_->GetVarNumber(setup_->extModeCheckVarName);
    if (setup_->extModeReturnVarName) extReturnVar_ = game_->GetVarNumber(setup_->extModeReturnVarName);
  }
  grid_ = new CMenuButtonGrid(setup_, backScriptFlag_ ? nullptr : screenPicture_);
  const int32_t first = FirstPicture();
  for (int32_t p = 0; p < grid_->PageCount(); ++p) {
    for (int32_t j = 0; j < grid_->buttonsPerPage; ++j) {
      if (CCommonButton* button = grid_->Button(p, j)) button->picture = GetCommonPicture(first + j);
    }
  }
  autoRestartTime_ = SetupIntOr(this, "autoRestartTime", 0);
  filenameBG_ = SetupTextOr(this, "filenameBG", "title_bg");
  scriptEndIsModeEnd_ = SetupIntOr(this, "scriptEndIsModeEnd", 0);
  restartNextMode_ = SetupModeOr(this, "restartNextMode", 1);
  // The title's music keys default to piece 1, restarted on every entry.
  bgmNumber_ = 1;
  bgmRestartFlag_ = 1;
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
}

CCommonTitle::~CCommonTitle() { End(); }

void CCommonTitle::End() {
  ReleaseAndDelete(grid_);
  ReleaseAndDelete(setup_);
}

int32_t CCommonTitle::FirstPicture() const { return FirstMenuPicture(game_, kFirstTitlePicture); }

// The menu is shown: the mini-game start areas of this screen become live.
void CCommonTitle::ShowMiniGameAreas() {
  CMiniGameStartAreas* areas = miniGameFlag_ && game_ ? game_->GetMiniGameStartAreas() : nullptr;
  if (areas) areas->CheckAppearButton(kTitleMode);
}

int CCommonTitle::Init() {
  newGameRequest_ = 0;
  if (!game_ || !grid_) return 0;
  game_->MarkSpecialVoiceUnchecked();
  if (game_->Config().resetNameByStartTitle) {
    CopyName(PlayerFamilyName, game_->GetDefaultFamilyName());
    CopyName(PlayerGivenName, game_->GetDefaultGivenName());
  }
  if (auto* backLog = dynamic_cast<CCommonBackLog*>(game_->GetModeObject(kBackLogMode))) backLog->Clear();
  game_->SetLayerOnMask(0);
  startCounter_ = 0;
  game_->CountTitleEntry();
  game_->StopAllSound();
  game_->ResetSkipAuto();
  for (int32_t i = 100; i < 200; ++i) game_->SetVar(i, 0);
  for (int32_t i = 1200; i < 2200; ++i) game_->SetVar(i, 0);
  page_ = 0;
  if (extModeNumber_ >= 1 && extCheckVar_ >= 0) page_ = std::clamp(game_->GetVar(extCheckVar_), 0, grid_->lastPage);
  grid_->currentPage = page_;
  restartCounter_ = 0;
  game_->RestoreFrameTime();
  autoTestCountdown_ = game_->Config().autoDebugWait;
  if (!backScriptFlag_ && screenPicture_) screenPicture_->LoadDWQ((std::string("sys\\") + filenameBG_).c_str(), 0);
  for (int32_t j = 0; j < grid_->buttonsPerPage; ++j) {
    CCommonButton* button = grid_->Button(page_, j);
    if (button && button->picture && button->pictureName && button->pictureName[0]) {
      button->picture->LoadDWQ((std::string("sys\\") + button->pictureName).c_str(), 0);
    }
  }
  grid_->Init();
  if (0 >= menuStart_.waitTime && 0 >= menuStart_.waitTime + menuStart_.effectTime) ShowMiniGameAreas();
  game_->ModeHook();
  return 0;
}

int CCommonTitle::DecodeButtonResult(int32_t result) {
  if (result == kButtonNothing) return -1;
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
  const int32_t animationEnd = std::max(menuStart_.waitTime, menuStart_.waitTime + menuStart_.effectTime);
  if (startCounter_ < animationEnd) {
    ++startCounter_;
    if (startCounter_ < animationEnd) {
      if (ClickedThisFrame()) {
        startCounter_ = animationEnd;
        ShowMiniGameAreas();
      }
    } else {
      startCounter_ = animationEnd;
      ShowMiniGameAreas();
    }
  } else {
    const ButtonResult word = grid_->enabled ? grid_->Calcu(input_) : kButtonNothing;
    const int32_t item = DecodeButtonResult(word);
    const bool walkDone = IsAutoWalkDone(game_->GetChoiceRecorder());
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
      if (item < basicCount_) {
        const int32_t m = setup_->BasicSpecialMode(item);
        game_->SetSceneMode(0);
        if (m >= 1) {
          game_->SetModeReturnMode(m, kTitleMode);
          return LeaveTo(m);
        }
        return StartNewGame(4 - item);
      }
      if (item < basicCount_ + extCount_) {
        const int32_t k = item - basicCount_;
        const int32_t m = extModeNumber_ >= 1 ? setup_->ExtSpecialMode(k) : 0;
        game_->SetSceneMode(0);
        if (m >= 1) {
          game_->SetModeReturnMode(m, kTitleMode);
          return LeaveTo(m);
        }
        return StartNewGame(k + 1);
      }
    }
  }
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
  if (grid_ && grid_->enabled) grid_->Calcu(nullptr);
  return Print();
}

void CCommonTitle::ReturnResult() {
  if (!newGameRequest_ || !game_) return;
  if (createExitScreenFlag_) CreateExitScreen();
  game_->SetSceneMode(0);
  const int32_t var = (newGameEntry_ == 0 || extReturnVar_ < 0) ? -1 : extReturnVar_;
  game_->StartGame(0, 0, var, newGameEntry_);
  game_->SetScriptRun(1);
  newGameRequest_ = 0;
}

}  // namespace tsumugi
