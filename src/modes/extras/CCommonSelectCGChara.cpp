/*
 * Decides which characters of the CG gallery can be entered and draws their selection screen. The
 * constructor reads a percentage threshold and an optional variable per character. Init tests them
 * into enabled_, and Selectable answers from that table until the next Init or End. StartChosen
 * passes the picked character on through the CG list, where the grid's Init reads it.
 */
#include "modes/extras/CCommonSelectCGChara.h"

#include <cstdio>

#include "core/CGameCallBack.h"
#include "data/CCGList.h"
#include "graphics/CPicture.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {

CCommonSelectCGChara::CCommonSelectCGChara(CGameCallBack* game) : CCommonGalleryChara(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "selectcgchara", 32);
  if (game_) cgList_ = game_->GetCGList();
  ReadBackScriptSetup();
  const int32_t count = cgList_ ? cgList_->ListCount() : 1;
  ReadCharaSetup(count, {"cgm_bg", "filenameChara", "ta_cgm_bt", 32, 1, 1});
  int32_t custom = 0;
  GetSetupInt(&custom, "customPrintFlag");
  appearPercent_.assign(static_cast<size_t>(count_), 0);
  appearVar_.assign(static_cast<size_t>(count_), -1);
  for (int32_t j = 0; j < count_; ++j) {
    if (custom) ReadCustomPlace(j);
    char key[48];
    // Setup keys count from 1, so index 0 reads charaAppearPercent1 and charaAppearVarName1.
    std::snprintf(key, sizeof key, "charaAppearPercent%d", j + 1);
    GetSetupInt(&appearPercent_[static_cast<size_t>(j)], key);
    std::snprintf(key, sizeof key, "charaAppearVarName%d", j + 1);
    const char* name = SetupTextOr(this, key, nullptr);
    if (name && game_) appearVar_[static_cast<size_t>(j)] = game_->GetVarNumber(name);
  }
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  CreateBackButton();
}

CCommonSelectCGChara::~CCommonSelectCGChara() { CCommonSelectCGChara::End(); }

void CCommonSelectCGChara::End() {
  appearPercent_.clear();
  appearVar_.clear();
  enabled_.clear();
  CCommonGalleryChara::End();
}

// False for every index before the first Init and after End, because enabled_ is empty then.
bool CCommonSelectCGChara::Selectable(int32_t j) const {
  return j >= 0 && j < static_cast<int32_t>(enabled_.size()) && enabled_[static_cast<size_t>(j)] != 0;
}

int32_t CCommonSelectCGChara::CharaPercentOf(int32_t j) const { return cgList_ ? cgList_->GetCharaPercent(j) : 0; }

int CCommonSelectCGChara::Init() {
  if (!game_) return 0;
  EnterChara();
  enabled_.assign(static_cast<size_t>(count_), 1);
  for (int32_t j = 0; j < count_; ++j) {
    uint8_t& on = enabled_[static_cast<size_t>(j)];
    // With a threshold of 30, 29 percent keeps the character out and 30 lets it in.
    if (CharaPercentOf(j) < appearPercent_[static_cast<size_t>(j)]) on = 0;
    const int32_t var = appearVar_[static_cast<size_t>(j)];
    // -1 stands for no variable named, and 0 is treated alike, so neither keeps a character out.
    if (var > 0 && game_->GetVar(var) == 0) on = 0;
  }
  // The background goes down first, then the images and the total. GetScreen comes last so that it
  // takes the finished composition.
  if (screenPicture_) screenPicture_->PutAll(0, 0, 0);
  if (pictureMode_ == kImageAlways) {
    for (int32_t j = 0; j < count_; ++j) {
      if (Selectable(j)) PutImage(j, false);
    }
  }
  totalPercent_ = cgList_ ? cgList_->GetTotalPercent() : 0;
  if (totalPercentPrintFlag_) PrintTotalPercent(totalPercent_, totalPercentPercentFlag_ != 0);
  if (screenPicture_) screenPicture_->GetScreen();
  game_->SetScriptWait();
  ReloadButtonSheet(backButton_);
  game_->ModeHook();
  return 0;
}

int CCommonSelectCGChara::StartChosen() {
  if (cgList_) {
    cgList_->SetCurrentChara(chosen_);
    // Cell 0 makes the grid's Init compute page 0 rather than the page of a CG viewed earlier.
    cgList_->SetCurrentCG(0);
  }
  game_->SetModeReturnMode(kGridMode, kModeNumber);
  game_->RestoreFrameTime();
  return ExitToMode(kGridMode);
}

}  // namespace tsumugi
