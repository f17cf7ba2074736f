#include "modes/system/CCommonLoad.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/FixedTexts.h"
#include "base/SystemRandom.h"
#include "core/CGameCallBack.h"
#include "data/CSaveSlotFile.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "host/Host.h"
#include "modes/system/CCommonDataFile.h"

namespace tsumugi {
namespace {

// 1 when the slot's header is there and of a version the load reads.
bool QuickSlotHeaderReadable(CCommonDataFile* slot, int32_t number) {
  if (!slot->LoadHeader(number)) return false;
  const int v = slot->CheckVersion();
  return v == 0 || v == 1;
}

// The slot read whole and checked against this game: the check's result, or 0
// with the reason in *problem.
int SlotFitsGame(CGameCallBack* game, int32_t number, std::string* problem) {
  SSaveSlotGameFacts facts;
  game->FillSaveSlotFacts(&facts);
  CSaveSlotFile file;
  if (!file.ReadSlot(number, &facts, problem)) return 0;
  return game->CheckSlotForGame(file, problem);
}

}  // namespace

CCommonLoad::CCommonLoad(CGameCallBack* game) : CCommonLoadSave(game, "load") {
  modeNumber_ = 5;
  auto readInt = [this](const char* key, int32_t value) {
    GetSetupInt(&value, key);
    return value;
  };
  auto readVoices = [&](const char* countKey, const char* format, std::vector<std::string>* out) {
    const int32_t count = std::clamp(readInt(countKey, 0), 0, 256);
    for (int32_t i = 1; i <= count; ++i) {
      char key[48];
      std::snprintf(key, sizeof key, format, i);
      const char* text = nullptr;
      out->push_back(GetSetupString(&text, key) && text ? text : "");
    }
  };
  loadSound_ = readInt("loadSound", 1);
  cannotLoadSound_ = readInt("cannotLoadSound", -1);
  readVoices("loadVoiceNumber", "loadVoice%d", &loadVoices_);
  readVoices("cannotLoadVoiceNumber", "cannotLoadVoice%d", &cannotLoadVoices_);
  quickLoadSelectOk_ = readInt("quickLoadSelectOk", 0);
}

CCommonLoad::~CCommonLoad() { CCommonLoad::End(); }

void CCommonLoad::End() {
  loadVoices_.clear();
  cannotLoadVoices_.clear();
  CCommonLoadSave::End();
}

int CCommonLoad::PrintAll() { return Print(); }

void CCommonLoad::PlayRandomVoice(const std::vector<std::string>& names) {
  if (names.empty() || !game_) return;
  const std::string& name = names[static_cast<size_t>(SystemRandom().Next()) % names.size()];
  if (!name.empty()) game_->PlaySystemVoice(name.c_str());
}

int CCommonLoad::OnDataSlotClicked(int32_t cell) {
  chosen_ = cell;
  decisionCounter_ = 0;
  decided_ = 1;
  if (loadSound_ != -1 && game_) game_->PlaySystemSound(loadSound_ - 1, 0);
  PlayRandomVoice(loadVoices_);
  return -1;
}

int CCommonLoad::OnOtherSlotClicked(int32_t cell) {
  if (cannotLoadSound_ != -1 && game_) game_->PlaySystemSound(cannotLoadSound_ - 1, 0);
  PlayRandomVoice(cannotLoadVoices_);
  // A damaged save shows as an empty slot; a click on it says why it is not taken.
  if (const CCommonDataFile* slot = Cell(cell); slot && slot->refused) ReportRefusedSlot(slot->LastProblem());
  return -1;
}

void CCommonLoad::ReportRefusedSlot(const std::string& problem) {
  if (game_) game_->AddErrorLine(problem.c_str());
  ShowMessageBox(FixedText(EFixedText::kSaveSlotLoadRefused), "Error", EMessageBoxButtons::kOk,
                 EMessageBoxIcon::kWarning);
}

int CCommonLoad::OnSlotDecided(int32_t cell) {
  CCommonDataFile* slot = Cell(cell);
  if (!slot || !game_) return -1;
  if (slot->Load(SlotOfCell(cell)) < 0) {
    lastLoadFailed_ = 1;
    return -1;
  }
  lastLoadFailed_ = 0;
  game_->RestartMode();
  RequestFullRedraw();
  return -1;
}

void CCommonLoad::ReturnResult() {
  if (!loadPending_) return;
  loadPending_ = 0;
  CCommonDataFile* slot = Cell(chosen_);
  if (!slot || !game_) return;
  CreateExitScreen();
  // The slot is read whole and checked before anything of it reaches the game;
  // a refused slot leaves the game as it was and the screen browsing again.
  if (slot->Load(SlotOfCell(chosen_)) < 0) {
    lastLoadFailed_ = 1;
    if (cannotLoadSound_ != -1) game_->PlaySystemSound(cannotLoadSound_ - 1, 0);
    ReportRefusedSlot(slot->LastProblem());
    Init();
    RequestFullRedraw();
    return;
  }
  lastLoadFailed_ = 0;
  game_->RestartMode();
  if (fadePictures_[0]) fadePictures_[0]->PutAll(0, 0, 0);
  RequestFullRedraw();
}

int CCommonLoad::CanQuickLoad() {
  if (!quickSlot_ || !game_) return 0;
  if (!QuickSlotHeaderReadable(quickSlot_, loadQuickSlot_)) return 0;
  std::string problem;
  return SlotFitsGame(game_, loadQuickSlot_, &problem);
}

int CCommonLoad::ReportRefusedQuickSlot() {
  if (!quickSlot_ || !game_) return 0;
  const int32_t q = loadQuickSlot_;
  std::string problem;
  if (!quickSlot_->LoadHeader(q)) {
    if (!quickSlot_->refused) return 0;  // no quick save
    problem = quickSlot_->LastProblem();
  } else {
    // A save of a version this game does not load is told by the error sound alone.
    const int v = quickSlot_->CheckVersion();
    if ((v != 0 && v != 1) || SlotFitsGame(game_, q, &problem)) return 0;
  }
  ReportRefusedSlot(problem);
  return 1;
}

int CCommonLoad::QuickLoad() {
  if (!quickSlot_ || !game_) return 0;
  const int32_t q = loadQuickSlot_;
  if (!QuickSlotHeaderReadable(quickSlot_, q)) return 0;
  // Checked whole first, so a refused slot stops no sound and changes nothing.
  std::string problem;
  if (!SlotFitsGame(game_, q, &problem)) {
    lastLoadFailed_ = 1;
    game_->AddErrorLine(problem.c_str());
    return 0;
  }
  game_->StopAllSound();
  CreateExitScreen();
  if (quickSlot_->Load(q) < 0) {
    lastLoadFailed_ = 1;
    game_->AddErrorLine(quickSlot_->LastProblem().c_str());
    return 0;
  }
  lastLoadFailed_ = 0;
  game_->RestartMode();
  if (fadePictures_[0]) fadePictures_[0]->PutAll(0, 0, 0);
  RequestFullRedraw();
  return 1;
}

int CCommonLoad::IsQuickSlotSaved() {
  if (!quickSlot_) return 0;
  return quickSlot_->LoadHeader(loadQuickSlot_);
}

}  // namespace tsumugi
