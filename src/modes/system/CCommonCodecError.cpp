/*
 * Builds the settings and three picture buttons from the setup list in the constructor, loads and
 * composes the pictures in Init, and then works through one Calcu and one Print call after
 * another. Calcu turns the button group's result into an item number and either leaves for the
 * configured next mode or asks the game to close. Without a back script, Init draws the dialog
 * into the background picture once. The button group is owned here and freed by End, which the
 * destructor calls too.
 */
#include "modes/system/CCommonCodecError.h"

#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {
namespace {

constexpr int32_t kLogoMode = 2;
constexpr int32_t kFirstButtonPicture = 3;
// The order must match EItem: Init disables the go-on button by its index, and Calcu compares the
// decoded item with the same numbers. Button i draws from common picture 3 + i, so these three
// take pictures 3, 4 and 5.
constexpr const char* kButtonNames[] = {"notButton", "canButton", "exitButton"};

std::string SystemPictureName(const char* name) { return std::string("sys\\") + (name ? name : ""); }

}  // namespace

CCommonCodecError::CCommonCodecError(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "CodecError", 32);
  nextMode_ = SetupModeOr(this, "nextMode", kLogoMode);
  mustAllPrintFlag_ = SetupIntOr(this, "mustAllPrintFlag", 0);
  filenameBG_ = SetupTextOr(this, "filenameBG", "CodecError");
  filenameDialog_ = SetupTextOr(this, "filenameDialog", "ta_dialog5");
  dialogFlag_ = SetupIntOr(this, "dialogFlag", 1);
  dialogX_ = SetupIntOr(this, "dialogPrintX", kCentre);
  dialogY_ = SetupIntOr(this, "dialogPrintY", kCentre);
  ReadBackScriptSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  ReadDialogVoiceSetup();
  buttons_ = new CCommonButtonGroup(setupList_, 3, backScriptFlag_ ? nullptr : screenPicture_, nullptr, kButtonNames);
  for (int32_t i = 0; i < buttons_->Count(); ++i) buttons_->Button(i)->picture = GetCommonPicture(kFirstButtonPicture + i);
}

CCommonCodecError::~CCommonCodecError() { End(); }

void CCommonCodecError::End() {
  // The null test lets the destructor call End again after an earlier call.
  if (!buttons_) return;
  buttons_->Release();
  delete buttons_;
  buttons_ = nullptr;
}

int CCommonCodecError::Init() {
  if (dialogFlag_ && workPicture_) {
    workPicture_->LoadDWQ(SystemPictureName(filenameDialog_).c_str(), 0);
    // The centred place stands for every later visit.
    if (dialogX_ == kCentre) {
      // The dialog must be loaded first, because its size gives the place: 500 wide on a screen
      // 800 wide, it goes to x = (800 - 500) / 2 = 150.
      dialogX_ = (ScreenPixels.width - workPicture_->width) / 2;
      dialogY_ = (ScreenPixels.height - workPicture_->height) / 2;
    }
  }
  // The dialog becomes part of the background, so every redraw of it shows both.
  if (!backScriptFlag_ && screenPicture_) {
    screenPicture_->LoadDWQ(SystemPictureName(filenameBG_).c_str(), 0);
    // Background first, dialog over it, and only then GetScreen; a capture taken earlier would
    // lack the dialog.
    screenPicture_->Put(0, 0, 0, 0, screenPicture_->width, screenPicture_->height, 0);
    if (dialogFlag_ && workPicture_) {
      workPicture_->Put(dialogX_, dialogY_, 0, 0, workPicture_->width, workPicture_->height, 1);
    }
    screenPicture_->GetScreen();
  }
  if (!buttons_) return 0;
  for (int32_t i = 0; i < buttons_->Count(); ++i) {
    CCommonButton* button = buttons_->Button(i);
    if (button->picture && button->pictureName && button->pictureName[0]) {
      button->picture->LoadDWQ(SystemPictureName(button->pictureName).c_str(), 0);
    }
  }
  // Without any usable codec going on with movies is no answer.
  codecState_ = game_ ? game_->CheckMovieCodec() : 0;
  // Without a game object the state is 0 as well, which also disables this button.
  if (CCommonButton* goOn = buttons_->Button(kItemGoOn)) goOn->SetEnabled(codecState_ == 0 ? 0 : 1);
  buttons_->Init();
  return 0;
}

int CCommonCodecError::Calcu() {
  if (!buttons_) return -1;
  const ButtonResult word = buttons_->CalcuIfEnabled(input_);
  // A result of -1 keeps this mode running; only the first two items return an exit.
  if (word == kButtonNothing) return -1;
  const int32_t item = DecodeButtonResult(word);
  switch (item) {
    case kItemNoMovie:
      if (game_) game_->SetNoMovieFlag(1);
      return ExitToMode(nextMode_);
    case kItemGoOn:
      return ExitToMode(nextMode_);
    case kItemQuit:
      // The screen stays until the close request ends the game.
      if (game_) game_->CloseGame();
      return -1;
    default:
      return -1;
  }
}

int CCommonCodecError::Print() {
  PrintBackground();
  // A back script redraws the background every frame, so the dialog goes over it each time.
  if (backScriptFlag_ && dialogFlag_ && workPicture_) {
    workPicture_->Put(dialogX_, dialogY_, 0, 0, workPicture_->width, workPicture_->height, 1);
  }
  if (buttons_) buttons_->Print();
  return 0;
}

}  // namespace tsumugi
