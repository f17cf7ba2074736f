/*
 * Offers a set of hint groups and sends the chosen one to the hint page. The constructor creates
 * the buttons and resolves one flag variable for each, Init turns the variables into visible or
 * absent buttons, and Calcu polls the back button before the groups. flagVars_ runs parallel to
 * the buttons, so both are made and dropped together.
 */
#include "modes/extras/CCommonSelectHint.h"

#include <algorithm>
#include <cstdio>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "text/CMessagePrinter.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {

CCommonSelectHint::CCommonSelectHint(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "SelectHint", 128);
  if (game_) printer_ = game_->GetMessagePrinter();
  ReadBackScriptSetup();
  filenameBG_ = SetupTextOr(this, "fileNameBG", nullptr);
  GetSetupInt(&groupCount_, "groupNumber");
  // The buttons are made for at most the 127 members a button word can name.
  groupCount_ = std::clamp(groupCount_, 0, 127);
  groups_ = new CCommonButtonGroup(setupList_, groupCount_, Backdrop(), "group");
  GiveGroupSystemPictures(game_, groups_);
  flagVars_.assign(static_cast<size_t>(groupCount_), -1);
  for (int32_t i = 0; i < groupCount_; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "group%dFlag", i + 1);
    // Button 0 belongs to group1Flag, as the setup keys count from 1.
    flagVars_[static_cast<size_t>(i)] = ScreenVarNumber(game_, SetupTextOr(this, key, nullptr));
  }
  CreateBackButton();
  ReadScreenBaseSetup(this);
  // Drawn once, then by its buttons, which put back what lies under them;
  // every frame whole where the screen's setting asks for it.
  drawsByDirtyRects_ = 1;
}

CCommonSelectHint::~CCommonSelectHint() { CCommonSelectHint::End(); }

// The destructor calls this again after an earlier End; clearing the pointer prevents a second
// delete and makes the other methods skip the groups.
void CCommonSelectHint::End() {
  if (groups_) {
    groups_->Release();
    delete groups_;
    groups_ = nullptr;
  }
  flagVars_.clear();
}

int CCommonSelectHint::Init() {
  if (!backScriptFlag_) LoadNamedPicture(screenPicture_, "sys\\", filenameBG_);
  for (int32_t i = 0; groups_ && i < groups_->Count(); ++i) {
    CCommonButton* button = groups_->Button(i);
    // The variables are read on each entry, so a group whose flag changes meanwhile appears or
    // disappears at the next Init, not while the screen is up.
    button->exists = ReadScreenVar(game_, flagVars_[static_cast<size_t>(i)]) != 0 ? 1 : 0;
    button->enabled = 1;
  }
  if (groups_) groups_->Init();
  if (backButton_) backButton_->Init();
  SetBackButtonOffset();
  ReloadButtonSheet(backButton_);
  if (game_) game_->ModeHook();
  return 0;
}

int CCommonSelectHint::Calcu() {
  if (!game_) return -1;
  // The back button is asked first and returns at once, so one frame cannot both leave and choose
  // a group.
  if (backButton_ && DecodeButtonResult(backButton_->Calcu(input_)) >= 0) {
    game_->RequestReloadAfterLoad();
    return ExitToMode(ReturnModeOrExtras(returnMode_));
  }
  if (!groups_) return -1;
  const int item = DecodeButtonResult(groups_->Calcu(input_));
  if (item < 0) return -1;
  // The index handed over counts from 0: the button of group3Flag passes 2.
  game_->SetHintGroup(item);
  return ExitToMode(kPageMode);
}

int CCommonSelectHint::Print() {
  DrawWholeIfChanged({});
  PrintBackground();
  // The label is drawn only with a whole redraw, after the background that would cover it and
  // before the buttons.
  if (FullRedrawPending()) PrintScreenLabel(printer_, FixedText(EFixedText::kHintSelectLabel).c_str());
  if (groups_) groups_->Print();
  if (backButton_) backButton_->Print();
  return -1;
}

int CCommonSelectHint::PrintAll() { return Print(); }

}  // namespace tsumugi
