#include "modes/gamesystem/CSlotScreen.h"

#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"

namespace tsumugi {

void CSlotScreen::ReadScreenSetup() {
  ReadMustAllPrintFlag();
  mustAllPrintFlag_ = 1;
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
  ReadDisableQuickButton();
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  ReadGameDateLayerSetup();
  CreateAnimeLayer();
}

void CSlotScreen::LoadBackground() {
  if (!backScriptFlag_ && screenPicture_ && filenameBG_) {
    screenPicture_->LoadDWQ((std::string("sys\\") + filenameBG_).c_str(), 0);
  }
}

void CSlotScreen::ReloadBackAndRadio(CCommonRadioButtonGroup* radio) {
  if (backButton_) {
    backButton_->Init();
    ReloadButtonSheet(backButton_);
  }
  if (!radio) return;
  for (int32_t j = 0; j < radio->Count(); ++j) {
    if (CCommonRadioButton* member = radio->Member(j)) {
      ReloadButtonSheet(member->Button(0));
      ReloadButtonSheet(member->Button(1));
    }
  }
}

int CSlotScreen::BackStep() {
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
