/*
 * Joins the slot controls, the layout radio group and the back button to the script variables that
 * hold their state. The readers take offsets, names and the layout variable from the setup, the
 * Step methods write a decided control back at once, and BackStep handles leaving. layoutCount_
 * must hold its final value before ReadLayoutRadio and GetPlaceSet use it.
 */
#include "modes/gamesystem/CSlotScreen.h"

#include <algorithm>
#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"

namespace tsumugi {

void CSlotScreen::ReadScreenSetup() {
  // The screens draw by their changes: their controls put back what lies under
  // them, and the screens draw whole when what they show behind them changed.
  // A game that asks for every frame whole gets it.
  ReadMustAllPrintFlag();
  drawsByDirtyRects_ = 1;
  filenameBG_ = SetupTextOr(this, "filenameBG", nullptr);
}

void CSlotScreen::ReadOffsets() {
  offsets_.checkX = SetupIntOr(this, "checkPrintDeltaX", 100);
  offsets_.checkY = SetupIntOr(this, "checkPrintDeltaY", 0);
  offsets_.upX = SetupIntOr(this, "upPrintDeltaX", 150);
  offsets_.upY = SetupIntOr(this, "upPrintDeltaY", 0);
  offsets_.downX = SetupIntOr(this, "downPrintDeltaX", 150);
  offsets_.downY = SetupIntOr(this, "downPrintDeltaY", 50);
}

void CSlotScreen::ReadBaseSetup() {
  ReadFreePrintSetup();
  CreateBackButton();
  ReadCommonSetup();
}

void CSlotScreen::LoadBackground() {
  if (!backScriptFlag_ && screenPicture_ && filenameBG_) {
    screenPicture_->LoadDWQ((std::string("sys\\") + filenameBG_).c_str(), 0);
  }
}

int32_t CSlotScreen::GetPlaceSet() const {
  if (layoutVar_ < 0) return 0;
  // The count must be at least 1 for this range to be valid. With 3 layouts a stored 7 gives 2 and
  // -1 gives 0.
  return std::clamp(ReadScriptVar(game_, layoutVar_), 0, layoutCount_ - 1);
}

void CSlotScreen::ReadOrder() { slots_.ReadOrder(game_); }
void CSlotScreen::WriteOrder() { slots_.WriteOrder(game_); }

void CSlotScreen::ReadLayoutVar(const char* key) {
  const char* name = SetupTextOr(this, key, nullptr);
  // Without the key the variable number stays as it was, -1 at first, which GetPlaceSet takes as
  // layout 0.
  if (name) layoutVar_ = ScriptVarNumber(game_, name);
}

int32_t CSlotScreen::ReadLayoutRadio(CPicture* back, int32_t firstPicture) {
  useRadio_ = SetupIntOr(this, "useRadio", 0);
  // No shared pictures are used up here, so the caller's next free number is unchanged.
  if (!useRadio_ || layoutCount_ <= 1) return firstPicture;
  radio_ = new CCommonRadioButtonGroup(setupList_, "radio", back, layoutCount_);
  for (int32_t j = 0; j < layoutCount_; ++j) {
    radio_->SetPicture(GetCommonPicture(firstPicture + 2 * j), j, 0);
    radio_->SetPicture(GetCommonPicture(firstPicture + 2 * j + 1), j, 1);
  }
  // Two pictures per layout: starting at 10 with 3 layouts, the group takes 10 to 15 and 16 is
  // returned.
  return firstPicture + 2 * layoutCount_;
}

void CSlotScreen::ReloadBackAndRadio() {
  if (backButton_) {
    backButton_->Init();
    ReloadButtonSheet(backButton_);
  }
  if (!radio_) return;
  for (int32_t j = 0; j < radio_->Count(); ++j) {
    if (CCommonRadioButton* member = radio_->Member(j)) {
      ReloadButtonSheet(member->Button(0));
      ReloadButtonSheet(member->Button(1));
    }
  }
}

void CSlotScreen::SelectLayoutRadio() {
  if (radio_) radio_->SetSelect(GetPlaceSet());
}

bool CSlotScreen::StepSlots() {
  // The pagers are stepped only when no check button was decided, so one call makes one change at
  // most.
  if (!slots_.CalcuChecks(this, input_) && !slots_.CalcuPagers(this, input_)) return false;
  // All orders are written, not just one, because a pager exchange alters two slots.
  WriteOrder();
  return true;
}

bool CSlotScreen::StepLayoutRadio() {
  if (!radio_) return false;
  const int32_t chosen = DecodeButtonResult(radio_->Calcu(input_));
  if (chosen < 0) return false;
  WriteScriptVar(game_, layoutVar_, chosen);
  return true;
}

void CSlotScreen::PrintControls() {
  if (backButton_) backButton_->Print();
  slots_.Print();
  if (radio_) radio_->Print();
}

void CSlotScreen::ReleaseControls() {
  slots_.Release();
  if (radio_) radio_->Release();
  // The pointer is set to null below because the other methods take a null group as a screen
  // without layout buttons.
  delete radio_;
  radio_ = nullptr;
}

int CSlotScreen::BackStep() {
  // kStay is -2 so that the caller can tell an undecided button from the -1 returned below, which
  // is a result to pass on.
  if (!backButton_ || DecodeButtonResult(backButton_->Calcu(input_)) != 0) return kStay;
  // The script's next request takes the screen away.
  if (UserCommandMark() && game_) {
    SetUserCommandMark(0);
    backButton_->Init();
    game_->SetScriptRun(1);
    return -1;
  }
  if (game_) game_->RequestReloadAfterLoad();
  return ExitToMode(returnMode_);
}

}  // namespace tsumugi
