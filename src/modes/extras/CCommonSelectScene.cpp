/*
 * Shows one character's replayable scenes as a paged grid and starts the chosen one. Init clears
 * story state, takes the character from the completion record and copies its seen marks into
 * seen_, from which BuildCells derives the cell states. Thumbnails, hover voices and text lines
 * all come from the scene voice list, reached through EntryOf and EntryToken. Starting takes two
 * steps: StartChosen only raises startFlag_ and leaves the mode, and ReturnResult then prepares
 * the game and starts the scene.
 */
#include "modes/extras/CCommonSelectScene.h"

#include <algorithm>

#include "base/FixedTexts.h"
#include "base/Text.h"
#include "core/CGameCallBack.h"
#include "data/CNameList.h"
#include "data/CSceneCompletion.h"
#include "data/CSceneList.h"
#include "data/CSceneVoiceList.h"
#include "graphics/CPicture.h"
#include "host/Host.h"
#include "modes/system/SystemModeSetup.h"
#include "platform/CVoiceChannels.h"
#include "modes/story/CCommonBackLog.h"
#include "text/CMessagePrinter.h"
#include "ui/CCommonUpdownBack.h"

namespace tsumugi {
namespace {

constexpr int32_t kTextSize = 16;
// Both are system parameter numbers; ReturnResult reads them before it stops voices.
constexpr int32_t kVoiceSwitch = 202;
constexpr int32_t kMasterSwitch = 208;
// The story's variables, cleared on every entry.
constexpr int32_t kStoryVars[2][2] = {{100, 199}, {1200, 2199}};

}  // namespace

CCommonSelectScene::CCommonSelectScene(CGameCallBack* game) : CCommonGalleryGrid(game) {
  modeNumber_ = kModeNumber;
  if (game_) {
    printer_ = game_->GetMessagePrinter();
    completion_ = game_->GetSceneCompletion();
    sceneList_ = game_->GetSceneList();
    voiceList_ = game_->GetSceneVoiceList();
  }
  LoadSetupListIfShipped(this, "SelectScene", 1000);
  ReadBackScriptSetup();
  GetSetupInt(&listCheckFlag_, "listCheckFlag");
  // The check needs the two list pointers fetched above, and it only warns: the screen is set up
  // the same way after a mismatch.
  if (listCheckFlag_) CheckTables();
  GetSetupInt(&backlogClearFlag_, "backlogClearFlag");
  GetSetupInt(&pianoSoundFlag_, "scenePianoSoundFlag");
  GetSetupInt(&exitStopVoiceFlag_, "exitStopVoiceFlag");
  GetSetupInt(&exitStopVoiceFadeOutTime_, "exitStopVoiceFadeOutTime");
  ReadGridSetup("scene_bg", "scene_bg_title");
  CreateGridButtons();
}

CCommonSelectScene::~CCommonSelectScene() { CCommonSelectScene::End(); }

void CCommonSelectScene::End() {
  seen_.clear();
  CCommonGalleryGrid::End();
}

void CCommonSelectScene::CheckTables() {
  if (!sceneList_ || !voiceList_) return;
  const char* caption = FixedText(EFixedText::kSceneDataWarningCaption).c_str();
  // The group counts are compared first because the loop below uses one character index for both
  // lists. The first difference found ends the check, so at most one box appears.
  if (sceneList_->CharaCount() != voiceList_->GroupCount()) {
    const std::string text = FormatNumbers(FixedText(EFixedText::kSceneCharaCountMismatch),
                                           {sceneList_->CharaCount(), voiceList_->GroupCount()});
    ShowMessageBox(text, caption, EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
    return;
  }
  for (int32_t c = 0; c < sceneList_->CharaCount(); ++c) {
    if (sceneList_->SceneCount(c) == voiceList_->GroupEntryCount(c)) continue;
    const std::string text = FormatNumbers(FixedText(EFixedText::kSceneCountMismatch),
                                           {c + 1, sceneList_->SceneCount(c), voiceList_->GroupEntryCount(c)});
    ShowMessageBox(text, caption, EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
    return;
  }
}

int CCommonSelectScene::SceneSeen(int32_t scene) const {
  return scene >= 0 && scene < static_cast<int32_t>(seen_.size()) && seen_[static_cast<size_t>(scene)] != 0 ? 1 : 0;
}

int32_t CCommonSelectScene::EntryOf(int32_t scene) const {
  if (!voiceList_ || chara_ < 0 || chara_ >= voiceList_->GroupCount()) return -1;
  if (scene < 0 || scene >= voiceList_->GroupEntryCount(chara_)) return -1;
  // Entries are numbered across all groups: in a group of 5 that begins at entry 10, scene 3 is
  // entry 13, while scene 5 is refused above with -1.
  const int32_t entry = voiceList_->GroupFirstEntry(chara_) + scene;
  return entry < voiceList_->EntryCount() ? entry : -1;
}

// Gives token i of an entry, or null past its end, which callers use as their stop. Token 0 names
// the thumbnail after its first character, token 1 is the voice, and the text lines begin at token
// 2.
const char* CCommonSelectScene::EntryToken(int32_t entry, int32_t i) const {
  const CNameList* list = voiceList_ ? voiceList_->List() : nullptr;
  if (!list || entry < 0 || i < 0) return nullptr;
  const int64_t token = int64_t{voiceList_->EntryLine(entry)} + i;
  // An entry ends where the next begins: with starts at 40 and 45, i from 0 to 4 is valid and 5
  // gives null.
  if (token >= voiceList_->EntryLine(entry + 1) || token >= list->Count()) return nullptr;
  const char* text = list->GetName(static_cast<int>(token));
  // A group's last entry ends at the next group's header.
  if (!text || (i > 0 && text[0] == '[')) return nullptr;
  return text;
}

int CCommonSelectScene::Init() {
  if (!game_) return 0;
  if (backlogClearFlag_) {
    if (CCommonBackLog* backLog = game_->GetBackLog()) backLog->Clear();
  }
  // The mask names the layers to hide: 0 shows every story layer again.
  game_->SetLayerOnMask(0);
  game_->StopAllSound();
  game_->ResetSkipAuto();
  // Both ends of a range are included, so 100 + 1000 = 1100 variables are set to 0.
  for (const auto& range : kStoryVars) {
    for (int32_t n = range[0]; n <= range[1]; ++n) game_->SetVar(n, 0);
  }
  game_->RestoreFrameTime();
  startFlag_ = 0;
  chara_ = completion_ ? completion_->ReplayChara() : 0;
  const CSceneList* table = completion_ ? completion_->SceneList() : nullptr;
  sceneCount_ = table ? std::max(table->SceneCount(chara_), 0) : 1;
  // page_ is kept from the previous visit, so the grid is entered on the same page again. With 12
  // cells a page, 12 scenes make 11 / 12 + 1 = 1 page and 13 make 2.
  EnterGrid(page_, (sceneCount_ - 1) / CellsPerPage() + 1);
  seen_.assign(static_cast<size_t>(sceneCount_), 0);
  // The marks are copied before the page is built, because BuildCells asks SceneSeen, which knows
  // only this table.
  for (int32_t s = 0; s < sceneCount_; ++s) {
    seen_[static_cast<size_t>(s)] = completion_ && completion_->IsSeen(chara_, s) ? 1 : 0;
  }
  // Only the low 16 bits are used as the percentage; 0x00020032 would give 0x32, which is 50.
  charaPercent_ = completion_ ? completion_->GetCharaPercent(chara_) & 0xFFFF : 0;
  BuildPage();
  ReloadUpDownButtonPicture();
  ReloadButtonSheet(backButton_);
  SetBackButtonOffset();
  // Dropping the pending scene and its delay keeps a voice armed on an earlier visit from playing
  // now.
  hoveredScene_ = pendingVoiceScene_ = -1;
  voiceDelay_ = 0;
  if (upDownBack_) upDownBack_->Init();
  return 0;
}

void CCommonSelectScene::BuildCells() {
  for (int32_t cell = 0; cell < CellsPerPage(); ++cell) {
    const int32_t scene = ItemOfCell(cell);
    int32_t& state = states_[static_cast<size_t>(cell)];
    if (scene >= sceneCount_) {
      state = kNoItem;
      continue;
    }
    // An unseen scene is dimmed only when picMustPrintPercent_ is not 0; otherwise it keeps its
    // cover and no picture is loaded.
    state = SceneSeen(scene) ? kSeen : picMustPrintPercent_ != 0 ? kDimmed : kCoverOnly;
    if (state == kCoverOnly) continue;
    CPicture* picture = CellPicture(cell);
    // A scene the list has no entry for shows no thumbnail.
    const char* opening = EntryToken(EntryOf(scene), 0);
    // The first character of the token is skipped. When there is no name or the load fails, the
    // picture is released so that the cell does not keep a thumbnail from another page.
    if (!opening || !opening[0] || !LoadNamedPicture(picture, "sys\\sc\\", opening + 1)) {
      if (picture) picture->Release();
    }
  }
}

void CCommonSelectScene::PrintCellContent(int32_t cell, int32_t x, int32_t y) {
  const int32_t state = CellState(cell);
  if (state == kDimmed) {
    PrintThumbnail(cell, x, y, true);
    return;
  }
  if (state != kSeen) return;
  PrintThumbnail(cell, x, y, false);
  const int32_t entry = EntryOf(ItemOfCell(cell));
  for (int32_t line = 0; printer_; ++line) {
    const char* text = EntryToken(entry, line + 2);
    if (!text) break;
    // A "#" token is a flag: it takes its line but shows nothing.
    if (text[0] == '#') continue;
    printer_->PrintMessageSized(x + 2, y + 2 + kTextSize * line, text, kTextSize, 255, 255, 255, 1, kTextSize, 0);
  }
}

// Plays a scene's voice once the pointer has rested on its cell. A change to another cell restarts
// the delay, and leaving the cells cancels it. While suppress_ is set, a change updates
// hoveredScene_ but arms no voice.
void CCommonSelectScene::AfterHover(bool hoverChanged) {
  if (hoverChanged) {
    if (hover_ >= 0) {
      hoveredScene_ = ItemOfCell(hover_);
      if (suppress_ == 0) {
        pendingVoiceScene_ = hoveredScene_;
        voiceDelay_ = kVoiceDelay;
      }
    } else {
      hoveredScene_ = pendingVoiceScene_ = -1;
    }
  }
  if (pendingVoiceScene_ < 0) return;
  // The call that sets the delay also counts it down once, so a delay of 3 plays on the fourth
  // call, counting that one.
  if (voiceDelay_ > 0) {
    --voiceDelay_;
    return;
  }
  const char* voice = EntryToken(EntryOf(pendingVoiceScene_), 1);
  if (voice && voice[0] && voice[0] != '!' && !game_->IsCharaVoiceOff(voice)) game_->PlaySystemVoice(voice);
  // Cleared even if the voice was empty, marked with "!" or switched off, so each hover gets a
  // single attempt.
  pendingVoiceScene_ = -1;
}

int CCommonSelectScene::StartChosen() {
  startFlag_ = 1;
  return ExitToMode(-1);
}

// Serves every way out of the mode: the voice stop depends on settings alone, the rest on
// startFlag_. It relies on the page still being the one on which chosen_ was picked.
void CCommonSelectScene::ReturnResult() {
  if (!game_) return;
  // Voices are stopped only if the voice switch is on and, where the configuration uses a total
  // volume, the master switch is on as well. This precedes StartScene, so it cannot cut off a
  // voice of the new scene.
  if (exitStopVoiceFlag_ && game_->GetSystemParam(kVoiceSwitch) != 0 &&
      (!game_->Config().totalVolumeUseFlag || game_->GetSystemParam(kMasterSwitch) != 0)) {
    if (CVoiceChannels* voices = game_->GetVoiceChannels()) voices->Stop(0, 0, exitStopVoiceFadeOutTime_);
  }
  if (!startFlag_) return;
  // Cleared at once, so a later call without a new choice does not start the scene again.
  startFlag_ = 0;
  const int32_t scene = ItemOfCell(chosen_);
  if (completion_) completion_->SetReplayScene(scene);
  game_->RestoreFrameTime();
  game_->SetBackScriptMode(0);
  game_->SetSceneMode(1);
  const int32_t entry = EntryOf(scene);
  // EntryOf gives -1 without a voice list, so voiceList_ is not null when it is used here. A scene
  // without an entry gets mask 0 and hides no layer.
  game_->SetLayerOnMask(entry >= 0 ? voiceList_->EntryFlags(entry) : 0);
  // The music is stopped only after StartScene reports success; if it fails, the music plays on.
  if (game_->StartScene()) game_->StopBGM(-1);
}

}  // namespace tsumugi
