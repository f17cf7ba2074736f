// The story's resets and the services around them: back to plain reading
// (no skip, no auto, no script-set window, cursor or cut-in values, no looping
// channels), the skip state of the message timing, the quick load the player
// asked for earlier that the frame runs, and the shortcut tables made from the
// system menu's extra entries.
#include <algorithm>
#include <memory>

#include "core/CGameCallBack.h"
#include "modes/story/CCommonPrintMessage.h"
#include "modes/system/CCommonSystemMenu.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"

namespace tsumugi {
namespace {

constexpr int32_t kAutoModeParam = 6;
constexpr int32_t kQuickLoadCommand = 5;
constexpr int32_t kSystemMenuMode = 13;
// The loop words of this many parameter records of each channel set are cleared.
constexpr int32_t kResetRecords = 8;
// Frames after a skip reset in which the lag is held below one frame time.
constexpr int32_t kSkipResetGraceFrames = 2;

void ClearLoopWords(CSoundChannelSet* set) {
  if (!set) return;
  const int32_t records = std::min(set->RecordCount(), kResetRecords);
  for (int32_t n = 0; n < records; ++n)
    if (int32_t* record = set->GetRecord(n)) record[CSoundChannelSet::kLoopWord] = 0;
}

}  // namespace

void CGameCallBack::ResetSkipAuto() {
  // The script's auto setting and auto mode off; the second auto value too.
  SetAutoMode(0);
  commandState_.secondAuto = 0;
  SetSystemParam(kAutoModeParam, 0);
  // No skip, the script no longer runs on, no click back to the title.
  SetSkipMode(0);
  SetScriptWait();
  SetClickToTitleFlag(0);
  // The script's window design, message cursor, font size and mouse cursor.
  ResetWindowScriptValues();
  // No pending quick load; the script's flags and the layer-rename mask.
  quickLoadPending_ = 0;
  autoMessageFlag_ = 0;
  noClickFlag_ = 0;
  cannotSkipFlag_ = 0;
  buttonOffFlag_ = 0;
  commandState_.layerRenameMask = 0;
  // The per-layer variable words of the script's layers; the cut-in setting.
  const int32_t layers = std::clamp(config_.layerExpand, 0, kLayerCount);
  for (int32_t n = 0; n < layers; ++n) layerSwitches_[n] = 0;
  commandState_.cutinSetting = 0;
  // No channel loops on.
  ClearLoopWords(soundEffectChannels_);
  ClearLoopWords(voiceChannels_);
  // The face window.
  ResetFaceWindow();
}

void CGameCallBack::ResetSkipState() {
  frameLag_ = 0;
  catchUpTime_ = 0;
  if (CCommonPrintMessage* message = GetPrintMessageMode()) message->waitFramesLeft = 0;
  frameLagGrace_ = kSkipResetGraceFrames;
}

void CGameCallBack::RunPendingQuickLoad() {
  if (!config_.quickLoadEnable || !quickLoadPending_) return;
  quickLoadPending_ = 0;
  const int loaded = QuickSaveLoad(kQuickLoadCommand);
  const int32_t sound = loaded == -1 ? config_.quickLoadErrorSound : config_.quickLoadSound;
  if (sound > 0) PlaySystemSound(sound - 1, 0);
}

void CGameCallBack::SetupShortcutTables() {
  auto* menu = dynamic_cast<CCommonSystemMenu*>(GetModeObject(kSystemMenuMode));
  if (!menu) return;
  const int32_t entries = std::min(menu->OptionNumber(), CCommonSystemMenu::kMaxItems);
  const int32_t first = CCommonSystemMenu::kFixedItemCount;
  if (entries <= first) return;
  const size_t n = static_cast<size_t>(entries);
  extraEntryModes_ = std::make_unique<int32_t[]>(n);
  extraEntryActions_ = std::make_unique<int32_t[]>(n);
  extraEntryKeys_ = std::make_unique<int32_t[]>(n);
  extraEntrySounds_ = std::make_unique<int32_t[]>(n);
  for (size_t i = 0; i < n; ++i) {
    extraEntryModes_[i] = 0;
    extraEntryActions_[i] = 0;
    extraEntryKeys_[i] = -1;
    extraEntrySounds_[i] = -1;
  }
  for (int32_t item = first; item < entries; ++item) {
    const size_t i = static_cast<size_t>(item);
    extraEntryModes_[i] = menu->ItemMode(item);
    extraEntryActions_[i] = menu->ItemCommand(item);
    extraEntryKeys_[i] = menu->ItemKey(item);
    extraEntrySounds_[i] = menu->ItemSound(item);
  }
  extraEntryCount_ = entries;
}

void CGameCallBack::ReleaseShortcutTables() {
  extraEntryCount_ = 0;
  extraEntrySounds_.reset();
  extraEntryActions_.reset();
  extraEntryModes_.reset();
  extraEntryKeys_.reset();
}

}  // namespace tsumugi
