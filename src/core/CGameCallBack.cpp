#include "core/CGameCallBack.h"

#include <cstring>

#include "base/FixedTexts.h"
#include "base/TextCut.h"
#include "core/PlayerNames.h"
#include "data/AtomicFile.h"
#include "data/CCommonSystemFile.h"
#include "host/Host.h"

namespace tsumugi {
namespace {

int32_t g_desktopColourDepth = 0;

}  // namespace

int32_t DesktopColourDepth() { return g_desktopColourDepth; }

CGameCallBack::CGameCallBack(IWindow* window, void* instance, CCommonSystemFile* systemFile, int32_t gameWidth,
                             int32_t gameHeight, int32_t desktopColourDepth)
    : window_(window),
      instance_(instance),
      gameWidth_(gameWidth),
      gameHeight_(gameHeight),
      desktopColourDepth_(desktopColourDepth),
      systemFile_(systemFile) {
  // Every other field starts at its declared default: null pointers, cleared
  // switches, the exit keys (F9 closes, ESC does not), 16 script layers, the
  // movie repaint switch on, the last story mode 10 and no error lines.
  nestLevel_ = 0;
  if (Host().windows) {
    SDesktopMetrics desktop = Host().windows->DesktopMetrics();
    desktopWidth_ = desktop.width;
    desktopHeight_ = desktop.height;
  }
  desktopRefresh_ = 0;  // the host does not report it: unknown
  g_desktopColourDepth = desktopColourDepth;
  ClearSystemVarNumbers();
}

CGameCallBack::~CGameCallBack() {
  // The reports of saves still on their way to the disk may speak to the game
  // (its error lines): they end, and are told, before any of it is released.
  FinishPendingWrites();
  GeneralFinal();
  ReleaseBackScript();
  ReleaseScriptMachines();
  ReleaseUserCommandLists();
  ReleaseSetupObjects();
  ReleaseVariableTables();
  ReleaseDataTables();
  ReleaseChoiceRecorder();
  ReleaseOverlayParts();
}

// --- accessors and setters ------------------------------------------------------------

CPicture* CGameCallBack::GetScreenPicture() { return screenPicture_; }
CPicture* CGameCallBack::GetWorkPicture() { return workPicture_; }
CMouseState* CGameCallBack::GetMouseState() { return mouseState_; }
CInputStatus* CGameCallBack::GetInputStatus() { return inputStatus_; }
CTextRenderer* CGameCallBack::GetTextRenderer() { return textRenderer_; }
CMessagePrinter* CGameCallBack::GetMessagePrinter() { return messagePrinter_; }
void CGameCallBack::SetScriptWait() {
  scriptContinue_ = 0;
  skipFlags_.fastForward = 0;
}
void CGameCallBack::SetScriptRun(int32_t value) { scriptRun_ = value; }
int CGameCallBack::GetSkipMode() { return skipMode_; }
void CGameCallBack::SetSkipMode(int32_t value) { skipMode_ = value; }
uint32_t* CGameCallBack::GetScreenWorkBuffer() { return screenWorkBuffer_.get(); }
CPicture* CGameCallBack::GetFadePicture(int32_t which) { return fadePictures_[which != 0 ? 1 : 0]; }
int32_t CGameCallBack::GetWipeKind() { return wipeKind_; }
int32_t CGameCallBack::GetWipeFrameCount() { return wipeFrameCount_; }
void CGameCallBack::SetSystemReturnMode(int32_t mode) { systemReturnMode_ = mode; }
int CGameCallBack::HasMessageVoice() { return messageVoiceFlag_; }
int32_t CGameCallBack::GetMessageVoiceLength() { return messageVoiceLength_; }
int32_t CGameCallBack::GetCatchUpTime() { return catchUpTime_; }
int CGameCallBack::IsSceneMode() { return sceneMode_; }
CCommonBackButton* CGameCallBack::GetCommonBackButton() { return commonBackButton_; }
CButtonSetup* CGameCallBack::GetCommonButtonSetup2() { return commonButtonSetup2_; }
CButtonSetup* CGameCallBack::GetCommonButtonSetup3() { return commonButtonSetup3_; }
void CGameCallBack::SetResetMarkA(int32_t value) { resetMarkA_ = value; }
void CGameCallBack::SetResetMarkB(int32_t value) { resetMarkB_ = value; }
CButtonSetup* CGameCallBack::GetCommonUpDownButton() { return commonUpDownButton_; }
CMyDirectSound* CGameCallBack::GetDirectSound() { return directSound_; }
CMoviePlayer* CGameCallBack::GetMoviePlayer() { return moviePlayer_; }
int32_t CGameCallBack::GetBossComing() { return bossComing_; }
void CGameCallBack::SetBossComing(int32_t value) { bossComing_ = value; }
int32_t CGameCallBack::GetExtDataCount() {
  return autoExtModeCount_ + autoExtSubCount_ + config_.extSaveDataNumber;
}
int32_t CGameCallBack::GetExtDataSize(int32_t n) {
  return extDataSizes_ && n >= 0 && n < GetExtDataCount() ? extDataSizes_[n] : 0;
}
int32_t CGameCallBack::GetVersion() { return version_; }
void CGameCallBack::SetVersion(int32_t major, int32_t minor, int32_t patch) {
  // Shifted as unsigned, so a large major number wraps instead of overflowing.
  version_ = static_cast<int32_t>((static_cast<uint32_t>(major) << 16) | (static_cast<uint32_t>(minor) << 8) |
                                  static_cast<uint32_t>(patch));
}
int32_t CGameCallBack::GetBGMCount() { return bgmCount_; }
IWindow* CGameCallBack::GetWindowHandle() { return window_; }
int CGameCallBack::IsVoiceTimerRunning() { return voiceTimerRunning_; }
const char* CGameCallBack::GetSaveHeaderName() { return config_.saveHeaderName; }
int32_t CGameCallBack::GetFrameTime() { return frameTime_; }
int32_t CGameCallBack::GetDefaultFrameTime() { return defaultFrameTime_; }
SMiniCGSize CGameCallBack::GetMiniCGSize() { return {config_.miniCGSizeX, config_.miniCGSizeY}; }
void CGameCallBack::RestoreFrameTime() { SetFrameTime(GetDefaultFrameTime()); }
CDataFileLayout* CGameCallBack::GetDataFileLayout() { return dataFileLayout_; }
int32_t CGameCallBack::GetClickToTitleFlag() { return clickToTitle_; }
void CGameCallBack::SetClickToTitleFlag(int32_t value) { clickToTitle_ = value; }
CNameList* CGameCallBack::GetCharaNameList() { return charaNameList_; }
void CGameCallBack::SetBackScriptMode(int32_t value) { backScriptMode_ = value; }
CNameList* CGameCallBack::GetProjectList() { return projectList_; }
CMusicPlayer* CGameCallBack::GetMusicPlayer() { return musicPlayer_; }
int32_t CGameCallBack::GetAutoMessageFlag() { return autoMessageFlag_; }
int32_t CGameCallBack::GetNoClickFlag() { return noClickFlag_; }
int32_t CGameCallBack::GetCannotSkipFlag() { return cannotSkipFlag_; }
int32_t CGameCallBack::GetButtonOffFlag() { return buttonOffFlag_; }
int32_t CGameCallBack::GetUseCutinFlag() { return config_.useCutinFlag; }

// --- player names -------------------------------------------------------------------------

char* CGameCallBack::GetFamilyNameBuffer() {
  return systemFile_ ? reinterpret_cast<char*>(systemFile_->SystemData() + CCommonSystemFile::kFamilyNameOffset)
                     : nullptr;
}

char* CGameCallBack::GetGivenNameBuffer() {
  return systemFile_ ? reinterpret_cast<char*>(systemFile_->SystemData() + CCommonSystemFile::kGivenNameOffset)
                     : nullptr;
}

const char* CGameCallBack::GetDefaultFamilyName() {
  const char* name = nullptr;
  return GetInitGameString(&name, "defaultNameSei") ? name : FixedText(EFixedText::kErrorName).c_str();
}

const char* CGameCallBack::GetDefaultGivenName() {
  const char* name = nullptr;
  return GetInitGameString(&name, "defaultNameMei") ? name : FixedText(EFixedText::kErrorName).c_str();
}

void CGameCallBack::SetPlayerName(const char* family, const char* given) {
  // The fields hold 16 bytes: at most 15 of text, never half a character.
  // The names are cut into local copies first: callers pass the very buffers
  // they are copied into (the close handling hands over the player's names).
  constexpr size_t kMaxBytes = kPlayerNameSize - 1;
  if (family) {
    char name[kPlayerNameSize];
    CopyCp932Cut(name, kPlayerNameSize, family, kMaxBytes);
    if (char* field = GetFamilyNameBuffer()) std::memcpy(field, name, kPlayerNameSize);
    std::memcpy(PlayerFamilyName, name, kPlayerNameSize);
  }
  if (given) {
    char name[kPlayerNameSize];
    CopyCp932Cut(name, kPlayerNameSize, given, kMaxBytes);
    if (char* field = GetGivenNameBuffer()) std::memcpy(field, name, kPlayerNameSize);
    std::memcpy(PlayerGivenName, name, kPlayerNameSize);
  }
}

// --- screen switching notices ------------------------------------------------------------

void CGameCallBack::NotifyScreenSwitchStart() { ScreenSwitchStartHook(); }
void CGameCallBack::NotifyScreenSwitchEnd() { ScreenSwitchEndHook(); }

// --- hooks: they do nothing in this game; a derived game may use them --------------------

void CGameCallBack::DefaultUserCommand(int32_t, int32_t, const int32_t*) {}
void CGameCallBack::DefaultUserFunction(int32_t, int32_t, const int32_t*) {}
void CGameCallBack::ModeHook() {}
int CGameCallBack::SpareReturnsZero() { return 0; }
void CGameCallBack::OnModeEnter(int32_t) {}
int CGameCallBack::CanStart() { return 1; }
void CGameCallBack::OnNewGame(int32_t, int32_t) {}
void CGameCallBack::RestartModeHook() {}
void CGameCallBack::SpareHookOneArg(int32_t) {}
void CGameCallBack::WriteExtDataOther(uint8_t*, int32_t) {}
void CGameCallBack::ReadExtDataOther(const uint8_t*, int32_t) {}
void CGameCallBack::ScriptEndHook() {}
int CGameCallBack::FrameHook(int32_t) { return 0; }
void CGameCallBack::SpareUnreachedA() {}
void CGameCallBack::SpareUnreachedB() {}
void CGameCallBack::FrameStepHook1(int32_t) {}
void CGameCallBack::FrameStepHook2() {}
void CGameCallBack::FrameStepHook3() {}
void CGameCallBack::FrameStepHook4() {}
void CGameCallBack::FrameStepHook5() {}
void CGameCallBack::FrameStepHook6() {}
void CGameCallBack::FrameStepHook7() {}
void CGameCallBack::FrameStepHook8() {}
void CGameCallBack::FrameStepHook9() {}
void CGameCallBack::FrameStepHook10() {}
void CGameCallBack::FrameStepHook11() {}
void CGameCallBack::FrameStepHook12() {}
void CGameCallBack::FrameStepHook13() {}
void CGameCallBack::FrameStepHook14() {}
void CGameCallBack::FrameStepHook15() {}
void CGameCallBack::OnModeExit(int32_t) {}
const char* CGameCallBack::GetSaveCaption() { return nullptr; }
int CGameCallBack::SpareReturnsMinusOneA(int32_t) { return -1; }
void CGameCallBack::SpareHookFourArgsA(int32_t, int32_t, int32_t, int32_t) {}
int CGameCallBack::SpareReturnsMinusOneB(int32_t) { return -1; }
void CGameCallBack::SpareHookFourArgsB(int32_t, int32_t, int32_t, int32_t) {}
void CGameCallBack::SpareHookA() {}
void CGameCallBack::OnBossComing() {}
void CGameCallBack::SpareHookTwoArgs(int32_t, int32_t) {}
int CGameCallBack::SpareReturnsZeroOneArg(int32_t) { return 0; }
void CGameCallBack::SpareUnreachedC() {}
void CGameCallBack::SpareUnreachedD() {}
void CGameCallBack::SpareUnreachedE() {}
void CGameCallBack::SpareUnreachedF() {}
int CGameCallBack::TrueHookA(int32_t) { return 1; }
void CGameCallBack::SpareHookB() {}
int CGameCallBack::TrueHookB(int32_t) { return 1; }
void CGameCallBack::SpareHookC() {}
void CGameCallBack::CreateAllModes() {}
void CGameCallBack::BeforeScreenSwitchHook() {}
void CGameCallBack::AfterScreenSwitchHook() {}
void CGameCallBack::ScreenSwitchStartHook() {}
void CGameCallBack::ScreenSwitchEndHook() {}
int CGameCallBack::OtherCommandHook(int32_t) { return -1; }
void CGameCallBack::ScriptCommandHook(int32_t) {}
int CGameCallBack::OnExpCheckChanged(int32_t, int32_t) { return 0; }
int CGameCallBack::OnExpRadioChanged(int32_t, int32_t) { return 0; }
void CGameCallBack::BeforeSaveSystemDataHook() {}
void CGameCallBack::AfterSaveSystemDataHook() {}
void CGameCallBack::KeyHook(int32_t) {}
void CGameCallBack::CreateCommonBackButton() {}

}  // namespace tsumugi
