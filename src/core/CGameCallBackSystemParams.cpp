// The player's settings by setting code, over the "SYSTEM DATA" section of the
// system file, with the links between settings and what a running part must
// follow when one changes; and the game's small services over the system file:
// character voice-off flags, read marks, voice flags, the save of the system
// data and the close request.
#include <algorithm>
#include <cstring>

#include "core/CGameCallBack.h"
#include "core/PlayerNames.h"
#include "data/CCommonSystemFile.h"
#include "data/CResultData.h"
#include "host/Window.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "platform/CMixerControl.h"
#include "platform/CMusicPlayer.h"
#include "text/CCommonMessageWindow.h"
#include "text/CMessageCursor.h"
#include "ui/CGameMouse.h"

namespace tsumugi {

namespace {

using SF = CCommonSystemFile;

constexpr int32_t kFlagCount = 1024;  // character voice-off flags

// The system-file offset of a setting that is read and written as it stands;
// -1 for a code that is not one of those.
int PlainOffset(int32_t code) {
  switch (code) {
    case 2: return SF::kSkipModeOffset;
    case 4: return SF::kFullScreenOffset;
    case 6: return SF::kAutoModeOffset;
    case 100: return SF::kMusicVolumeOffset;
    case 101: return SF::kSoundEffectVolumeOffset;
    case 102: return SF::kVoiceVolumeOffset;
    case 105: return SF::kMessageSpeedOffset;
    case 106: return SF::kMessageWindowPercentOffset;
    case 107: return SF::kAutoSpeedOffset;
    case 108: return SF::kTotalVolumeOffset;
    case 200: return SF::kMusicOnOffset;
    case 201: return SF::kSoundEffectOnOffset;
    case 202: return SF::kVoiceOnOffset;
    case 208: return SF::kTotalVolumeOnOffset;
    case 210: return SF::kAutoContinueOffset;
    default: break;
  }
  if (code >= 300 && code <= 315) return SF::kExtRadioOffset + 4 * (code - 300);
  if (code >= 400 && code <= 415) return SF::kExtCheckOffset + 4 * (code - 400);
  return -1;
}

// Word and bit of character voice-off flag n (0 ... 1023): bit (n / 32) of
// word n mod 32.
int FlagWordOffset(int32_t n) { return SF::kCharaVoiceOffOffset + 4 * (n % 32); }
uint32_t FlagBit(int32_t n) { return 1u << ((n / 32) % 32); }

}  // namespace

// --- the settings by code ----------------------------------------------------------------

int32_t CGameCallBack::GetSystemParam(int32_t code) {
  if (!systemFile_) return 0;
  switch (code) {
    case 103:
      // The movie volume may follow another volume instead of its own.
      switch (config_.movieVolumeNotUse) {
        case 1: return GetSystemParam(100);
        case 2: return GetSystemParam(101);
        case 3: return GetSystemParam(102);
        default: return systemFile_->GetInt(SF::kMovieVolumeOffset);
      }
    case 203:
      switch (config_.movieVolumeNotUse) {
        case 1: return GetSystemParam(200);
        case 2: return GetSystemParam(201);
        case 3: return GetSystemParam(202);
        default: return systemFile_->GetInt(SF::kMovieSoundOnOffset);
      }
    case 104:
      // The sound-voice volume: its own, the voice volume, or for any other
      // link the sound-effect volume.
      if (config_.soundVoiceVolumeNotUse == 0) return systemFile_->GetInt(SF::kSoundVoiceVolumeOffset);
      return GetSystemParam(config_.soundVoiceVolumeNotUse == 1 ? 102 : 101);
    case 204:
      // Its switch follows the voice switch for every link.
      if (config_.soundVoiceVolumeNotUse != 0) return GetSystemParam(202);
      return systemFile_->GetInt(SF::kSoundVoiceOnOffset);
    default:
      break;
  }
  if (code >= 500 && code <= 571) return systemFile_->GetPackedValue(code - 500);
  const int offset = PlainOffset(code);
  return offset < 0 ? 0 : systemFile_->GetInt(offset);
}

void CGameCallBack::SetSystemParam(int32_t code, int32_t value) {
  if (!systemFile_) return;
  switch (code) {
    case 103:
      if (config_.movieVolumeNotUse == 0) systemFile_->SetInt(SF::kMovieVolumeOffset, value);
      return;
    case 203:
      if (config_.movieVolumeNotUse == 0) systemFile_->SetInt(SF::kMovieSoundOnOffset, value);
      return;
    case 104:
      if (config_.soundVoiceVolumeNotUse == 0) systemFile_->SetInt(SF::kSoundVoiceVolumeOffset, value);
      return;
    case 204:
      if (config_.soundVoiceVolumeNotUse == 0) systemFile_->SetInt(SF::kSoundVoiceOnOffset, value);
      return;
    case 108:
      // The total volume exists only for games that use it.
      if (!config_.totalVolumeUseFlag) return;
      systemFile_->SetInt(SF::kTotalVolumeOffset, value);
      if (mixer_) mixer_->SetMasterVolume(value, 0);
      return;
    case 208:
      if (!config_.totalVolumeUseFlag) return;
      systemFile_->SetInt(SF::kTotalVolumeOnOffset, value);
      ApplyMusicSwitch(value);
      return;
    default:
      break;
  }
  if (code >= 500 && code <= 571) {
    systemFile_->SetPackedValue(code - 500, value);
    return;
  }
  const int offset = PlainOffset(code);
  if (offset < 0) return;
  systemFile_->SetInt(offset, value);
  switch (code) {
    case 100:
      if (musicPlayer_) musicPlayer_->SetVolume(value);
      break;
    case 106:
      ApplyWindowPercent();
      break;
    case 200:
      ApplyMusicSwitch(value);
      break;
    default:
      if (code >= 300 && code <= 315) {
        if (OnExpRadioChanged(code, value) == 0) ApplyExpRadio(code, value);
      } else if (code >= 400 && code <= 415) {
        OnExpCheckChanged(code, value);
      }
      break;
  }
}

void CGameCallBack::ApplyExpRadio(int32_t code, int32_t value) {
  // A radio button has a role only when its key names it (keys count from 1).
  if (config_.expModeButtonIsMouse != 0 && code == 299 + config_.expModeButtonIsMouse) SetMouseKind(value);
  if (config_.expModeButtonIsMessageCursor != 0 && code == 299 + config_.expModeButtonIsMessageCursor) {
    SetMessageCursorKindSetting(value);
  }
}

void CGameCallBack::ApplyWindowPercent() {
  // The opacity the message window shows: 100 less the window percent.
  // Without a message window there is nothing to apply.
  if (!messageWindow_) return;
  messageWindow_->opacity = static_cast<int32_t>(std::clamp<int64_t>(100 - int64_t{GetSystemParam(106)}, 0, 100));
}

void CGameCallBack::SetMessageWindowSetting(int32_t value) {
  if (systemFile_) systemFile_->SetInt(SF::kMessageWindowSettingOffset, value);
  // The player's window design.
  if (messageWindow_) messageWindow_->configDesign = value;
}

void CGameCallBack::SetMouseKind(int32_t value) {
  if (systemFile_) systemFile_->SetInt(SF::kMouseCursorKindOffset, value);
  if (gameMouse_) gameMouse_->kind = value;
}

void CGameCallBack::SetMessageCursorKindSetting(int32_t value) {
  if (systemFile_) systemFile_->SetInt(SF::kMessageCursorKindOffset, value);
  // The player's cursor set.
  if (messageCursor_) messageCursor_->currentConfigSet = value;
}

// --- flags and read marks ---------------------------------------------------------------------

int CGameCallBack::IsSkipAll() { return GetSystemParam(2) != 0 ? 1 : 0; }

int CGameCallBack::IsSystemFlagOff(int32_t n) {
  // A number outside the 1,024 flags names no character: never switched off.
  if (!systemFile_ || n < 0 || n >= kFlagCount) return 1;
  const uint32_t word = static_cast<uint32_t>(systemFile_->GetInt(FlagWordOffset(n)));
  return (word & FlagBit(n)) == 0 ? 1 : 0;
}

void CGameCallBack::SetSystemFlagBit(int32_t n, int32_t clear) {
  if (!systemFile_ || n < 0 || n >= kFlagCount) return;
  uint32_t word = static_cast<uint32_t>(systemFile_->GetInt(FlagWordOffset(n)));
  word = clear == 0 ? (word | FlagBit(n)) : (word & ~FlagBit(n));
  systemFile_->SetInt(FlagWordOffset(n), static_cast<int32_t>(word));
}

int CGameCallBack::IsSystemFileFlag(int32_t n) { return systemFile_ ? systemFile_->CheckVoiceFlag(n) : 0; }

void CGameCallBack::SetMessageRead(int32_t message, int32_t script) {
  if (!systemFile_) return;
  if (script == -1) script = depthScripts_[callDepth_ & 3];
  systemFile_->SetMesFlag(script, message);
}

int CGameCallBack::IsMessageRead(int32_t message, int32_t script) {
  if (!systemFile_) return 0;
  if (script == -1) script = depthScripts_[callDepth_ & 3];
  return systemFile_->CheckMesFlag(script, message) ? 1 : 0;
}

int CGameCallBack::IsNoFrameSkip() {
  return systemFile_ && systemFile_->GetInt(SF::kNoFrameSkipOffset) != 0 ? 1 : 0;
}

int32_t CGameCallBack::GetSystemFileValue() {
  return systemFile_ ? systemFile_->GetInt(SF::kMasterVolumeRouteOffset) : 0;
}

// --- saving and closing -----------------------------------------------------------------------

void CGameCallBack::SaveSystemData() {
  BeforeSaveSystemDataHook();
  StoreSystemVars();
  // The names go through copies: the name fields are also the copy's targets.
  char family[kPlayerNameSize] = {};
  char given[kPlayerNameSize] = {};
  std::memcpy(family, PlayerFamilyName, kPlayerNameSize - 1);
  std::memcpy(given, PlayerGivenName, kPlayerNameSize - 1);
  SetPlayerName(family, given);
  if (systemFile_) systemFile_->Save(0);
  if (config_.resultFlag && resultData_) resultData_->Save();
  // The route chart's seen parts and passed links go with the system file.
  if (auto* chart = dynamic_cast<CCommonChartMenu*>(GetModeObject(CCommonChartMenu::kModeNumber)))
    chart->SaveProgressFiles();
  AfterSaveSystemDataHook();
}

void CGameCallBack::CloseGame() {
  // The close then runs as for the close box.
  if (window_) window_->PostEvent({EWindowEvent::kClose});
}

}  // namespace tsumugi
