/*
 * Runs the life of one game screen: entry, a logic step and a drawing step, with fades, voices, a
 * back script and mini-game start buttons wrapped around the screen's own Init, Calcu and Print.
 * ClassInit must come first, since it resets the counters and starts the enter fade. ClassCalcu
 * then sets fadePhase_, which ClassPrint reads to choose between a fade picture and the normal
 * drawing. Leaving goes through ExitToMode, which either finishes at once or starts a counter that
 * later ClassCalcu calls run down before giving the target mode. Settings come from a key and
 * value list, and buttons made from it are kept apart from those borrowed from the game so that
 * ReleaseBase deletes only its own.
 */
#include "core/CCommonGeneral.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/CGameCallBack.h"
#include "core/CMiniGameStartAreas.h"
#include "data/CNameList.h"
#include "base/Text.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "graphics/CommonPictures.h"
#include "modes/gamesystem/CGameDatePrint.h"
#include "ui/CAnimeLayer.h"
#include "ui/CCommonBackButton.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CMouseState.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {

// A null game is accepted: the borrowed pointers then keep their null defaults, which is why later
// methods test game_, mouse_ and the pictures before using them.
CCommonGeneral::CCommonGeneral(CGameCallBack* game) : game_(game) {
  if (game_) {
    screenPicture_ = game_->GetScreenPicture();
    workPicture_ = game_->GetWorkPicture();
    mouse_ = game_->GetMouseState();
    input_ = game_->GetInputStatus();
    fadePictures_[0] = game_->GetFadePicture(0);
    fadePictures_[1] = game_->GetFadePicture(1);
  }
}

CCommonGeneral::~CCommonGeneral() { ReleaseBase(); }

// May run more than once, for instance from a screen and again from the destructor, because each
// pointer is null after its object is deleted.
void CCommonGeneral::ReleaseBase() {
  if (animeLayers_) {
    for (int32_t i = 0; i < animeLayerCount_; ++i) {
      if (!animeLayers_[i]) continue;
      animeLayers_[i]->Release();
      delete animeLayers_[i];
      animeLayers_[i] = nullptr;
    }
    delete[] animeLayers_;
    animeLayers_ = nullptr;
  }
  if (gameDate_) {
    gameDate_->Release();
    delete gameDate_;
    gameDate_ = nullptr;
  }
  // Goes before the pager and the back button because it was constructed with pointers to both.
  if (upDownBack_) {
    upDownBack_->Release();
    delete upDownBack_;
    upDownBack_ = nullptr;
  }
  if (ownPager_) {
    // pager_ can be the same object as ownPager_ or a borrowed one. Only the shared case is
    // cleared, so no pointer to the deleted pager stays behind; the back button below follows the
    // same rule.
    if (pager_ == ownPager_) pager_ = nullptr;
    ownPager_->Release();
    delete ownPager_;
    ownPager_ = nullptr;
  }
  if (ownBackButton_) {
    if (backButton_ == ownBackButton_) backButton_ = nullptr;
    delete ownBackButton_;
    ownBackButton_ = nullptr;
  }
  delete setupList_;
  setupList_ = nullptr;
  // Texts that pointed into the list are gone with it.
  enterVoiceName_ = exitVoiceName_ = nullptr;
  dialogVoiceName_ = dialogYesVoiceName_ = dialogNoVoiceName_ = nullptr;
  backScriptName_ = nullptr;
  delete[] quickDisable_;
  quickDisable_ = nullptr;
  delete[] freeDisable_;
  freeDisable_ = nullptr;
  delete[] freePrint_;
  freePrint_ = nullptr;
}

// --- virtual operations with their base behaviour ------------------------------------------

int CCommonGeneral::EnterMode() { return ClassInit(); }
void CCommonGeneral::SetReturnMode(int32_t mode) { returnMode_ = mode; }
int32_t CCommonGeneral::GetReturnMode() { return returnMode_; }
void CCommonGeneral::ResetModeData() {}
void CCommonGeneral::OnRestart() {}
// The exit capture: the screen without its floating layers becomes the start
// picture of the exit fade; a wipe ends on the exit colour.
void CCommonGeneral::CreateExitScreen() {
  if (game_) game_->RestoreLayerBuffers();
  PrintForExitScreen();
  // The order matters: the floating layers are taken off and PrintForExitScreen has drawn before
  // the screen is copied, so the copy holds the result of both.
  if (fadePictures_[0]) fadePictures_[0]->GetScreen();
  // exitTarget_ decides which set of exit settings counts, so it must already hold the target.
  // Only wipes (type 1 and up) get a colour in picture 1; a cross-fade (-1) keeps what that
  // picture holds.
  if (SpecialExitApplies()) {
    if (specialExitFadeType_ >= 1) FillFadePicture(1, specialExitColour_);
  } else if (exitFadeType_ >= 1) {
    FillFadePicture(1, exitColour_);
  }
}
void CCommonGeneral::UserCommand(int32_t, const int32_t*) {}
void CCommonGeneral::WriteExtData(uint8_t*, int32_t) {}
void CCommonGeneral::ReadExtData(const uint8_t*, int32_t) {}
int CCommonGeneral::UserFunction(int32_t, int32_t, const int32_t*) { return 0; }
void CCommonGeneral::ExitGame() {}

// Kind 0 reads the quick table (256 entries) and kind 1 the free table (512 entries). A table not
// yet made, an index out of range or another kind gives 0.
int CCommonGeneral::GetDisableButton(int32_t index, int32_t kind, int32_t) {
  if (kind == 0) return quickDisable_ && index >= 0 && index < 256 ? quickDisable_[index] : 0;
  if (kind == 1) return freeDisable_ && index >= 0 && index < 512 ? freeDisable_[index] : 0;
  return 0;
}

bool CCommonGeneral::FreePrintRuns(int32_t mode) const {
  return freePrintFlag_ && freePrint_ && mode >= 0 && mode < 256 && freePrint_[mode] != 0;
}

int CCommonGeneral::FreePrintCheck(int32_t mode) {
  if (!FreePrintRuns(mode)) return -1;
  // Rectangles kept for an earlier draw are dropped and the mode noted before PrintFree runs, so
  // what PutBackUnderFreePrint later restores belongs to this draw alone.
  underFreePrint_.Clear();
  underFreePrintMode_ = mode;
  return PrintFree(mode);
}

void CCommonGeneral::PutBackUnderFreePrint(int32_t mode) {
  if (mode == underFreePrintMode_) underFreePrint_.PutBack();
  underFreePrint_.Clear();
  // With the mode back at -1 and the rectangles cleared, a second call before the next free print
  // restores nothing.
  underFreePrintMode_ = -1;
}

int CCommonGeneral::PrintFree(int32_t) { return -1; }

bool CCommonGeneral::FreePrintOverdraws(int32_t mode) { return FreePrintRuns(mode) && !FreePrintKeepsUnder(); }
int CCommonGeneral::ExitMode() { return -1; }
void CCommonGeneral::ReturnResult() {}
void CCommonGeneral::ExitDone() {}
void CCommonGeneral::BeforeInit() {}
void CCommonGeneral::AfterInit() {}
void CCommonGeneral::BeforeCalcu() {}
void CCommonGeneral::AfterCalcu() {}
void CCommonGeneral::BeforePrint() {}
void CCommonGeneral::AfterPrint() {}

// One step of a fade between the two fade pictures: a cross-fade (type -1) at
// percent, or a screen wipe of kind type - 1 at frame of total.
void CCommonGeneral::DrawFadeStep(int32_t type, int32_t percent, int32_t frame, int32_t total) {
  // Type 0 and types below -1 draw nothing. The clamp matters because PrintExitFade's formula goes
  // below zero while the counter still equals the full time.
  if (type == -1) {
    if (fadePictures_[0] && fadePictures_[1]) {
      fadePictures_[0]->OverrapPut(fadePictures_[1], std::clamp(percent, 0, 100), nullptr, nullptr);
    }
  } else if (type >= 1 && game_) {
    game_->PrintFadeWipe(frame, total, type - 1);
  }
}

int CCommonGeneral::PrintEnterFade() {
  // total is held to at least 1 to avoid a division by zero. With enterTime_ 10, the first fade
  // step leaves the counter at 9, giving 10 percent and frame 1; counter 0 gives 100 percent and
  // frame 10. The 64-bit product keeps a long time from overflowing.
  const int32_t total = std::max(enterTime_, 1);
  const int32_t elapsed = std::max(enterTime_ - enterCounter_, 0);
  DrawFadeStep(enterFadeType_, static_cast<int32_t>(int64_t{elapsed} * 100 / total), std::min(elapsed, total),
               total);
  return -1;
}

int CCommonGeneral::PrintExitFade() {
  const bool special = SpecialExitApplies();
  const int32_t type = special ? specialExitFadeType_ : exitFadeType_;
  const int32_t time = special ? specialExitTime_ : exitTime_;
  // One less than the time, so that the first drawn step is 0 percent and the last is 100. With
  // time 10, counter 9 gives 0, counter 1 gives 8 * 100 / 9 = 88 and counter 0 gives 100. The wipe
  // frame runs from 1 and is capped at 9.
  const int32_t total = std::max(time - 1, 1);
  const int32_t elapsed = std::max(time - exitCounter_, 0);
  DrawFadeStep(type, static_cast<int32_t>((int64_t{time} - exitCounter_ - 1) * 100 / total),
               std::min(elapsed, total), total);
  return -1;
}

void CCommonGeneral::PrintForExitScreen() {}

// Draws the new screen once in full and copies it into picture 1 as the fade's end, so it has to
// run after Init. Picture 0 gets the enter colour for a cross-fade only; a wipe starts from what
// picture 0 already holds, such as the colour left by FillExitScreen.
void CCommonGeneral::StartEnterFade() {
  PrintAll();
  if (fadePictures_[1]) fadePictures_[1]->GetScreen();
  if (enterFadeType_ == -1) FillFadePicture(0, enterColour_);
}

void CCommonGeneral::FillFadePicture(int32_t which, const int32_t* colour) {
  FillPictureColor(fadePictures_[which != 0 ? 1 : 0], colour[0], colour[1], colour[2]);
}

int CCommonGeneral::PrintAll() {
  RequestFullRedraw();
  return Print();
}

// Gives -1 when the key is absent and leaves mustAllPrintFlag_ as it was.
int CCommonGeneral::ReadMustAllPrintFlag() {
  int32_t value = 0;
  if (!GetSetupInt(&value, "mustAllPrintFlag")) return -1;
  mustAllPrintFlag_ = value;
  return value;
}

// Returns mode when the exit is finished at once, or -1 when a fade has to run first. In the
// second case ClassCalcu returns exitTarget_ at the fade's end, so a Calcu can pass this result
// straight on.
int CCommonGeneral::ExitToMode(int32_t mode) {
  RequestFullRedraw();
  if (game_) game_->OnModeExit(mode);
  // Must be set before SpecialExitApplies, which compares it with the special exit mode; otherwise
  // the choice would be made for the previous target.
  exitTarget_ = mode;
  const bool special = SpecialExitApplies();
  const int32_t type = special ? specialExitFadeType_ : exitFadeType_;
  const int32_t capture = special ? createExitScreenFlagSpecial_ : createExitScreenFlag_;
  // A fade needs the captured screen as its start picture, so any fade type forces the capture
  // even when the flag is 0.
  if (capture || type != 0) CreateExitScreen();
  if (type != 0) {
    exitCounter_ = special ? specialExitTime_ : exitTime_;
    if (exitCounter_ > 0) {
      StartExitVoice(true);
      return -1;
    }
    // A fade of no frames has nothing to run: the exit finishes now, as the
    // fade would have finished.
    exitCounter_ = 0;
    if (special ? fillExitScreenFlagSpecial_ : fillExitScreenFlag_) FillExitScreen();
  }
  StartExitVoice(false);
  SetExitDone();
  return mode;
}

CPicture* CCommonGeneral::Backdrop() const {
  if (!backScriptFlag_) return screenPicture_;
  return backScriptFrameKept_ && game_ ? game_->BackScriptFrame() : nullptr;
}

void CCommonGeneral::DrawWholeIfChanged(const std::vector<int64_t>& shown) {
  // A back script draws whole frames unless the screen keeps its frame and it
  // stands still.
  if (backScriptFlag_ && (!backScriptFrameKept_ || !game_ || !game_->BackScriptStandsStill())) RequestFullRedraw();
  uint64_t look = 1469598103934665603ull;
  // Each value is mixed in by an exclusive or and a multiplication, so the order counts: a screen
  // should list its values in the same order every frame, or an unchanged screen would look
  // changed.
  for (const int64_t v : shown) look = (look ^ static_cast<uint64_t>(v)) * 1099511628211ull;
  DrawsWholeFor(look);
}

// The background a mode button puts back under itself: the backdrop, none
// when the key says 0.
CPicture* CCommonGeneral::ButtonBackground(const char* useKey) const {
  CPicture* background = Backdrop();
  int32_t use = 1;
  if (GetSetupInt(&use, useKey) && use == 0) background = nullptr;
  return background;
}

// Reads key from the game's list when it is there, then from the mode's list.
void CCommonGeneral::ReadCommonThenOwn(const CNameList* common, const char* key, int32_t* value) const {
  if (common) {
    const int slot = common->SearchName(key);
    // A key and its value stand in neighbouring slots, so the value is read one slot after the
    // key.
    if (slot >= 0) *value = SetupTextToInt(common->GetName(slot + 1));
  }
  GetSetupInt(value, key);
}

// Type 0 builds a button owned by this mode and type 1 borrows the game's. Any other type, a
// missing game for type 1 or a failed allocation gives null. A button made by an earlier call is
// deleted first.
CCommonButton* CCommonGeneral::CreateBackButton() {
  backButtonType_ = 0;
  backPrintX_ = backPrintY_ = 0;
  GetSetupInt(&backButtonType_, "backButtonType");
  GetSetupInt(&backPrintX_, "backPrintX");
  GetSetupInt(&backPrintY_, "backPrintY");
  if (ownBackButton_) {
    if (backButton_ == ownBackButton_) backButton_ = nullptr;
    delete ownBackButton_;
    ownBackButton_ = nullptr;
  }
  backButton_ = nullptr;
  if (backButtonType_ == 0) {
    CPicture* background = ButtonBackground("backButtonBGUse");
    int32_t common = 0;
    const CNameList* list = setupList_;
    // The game's list replaces the mode's only when the key is on and that list exists. The
    // position is read again so that the game's value serves as the default and the mode's own
    // key, if present, still wins.
    if (GetSetupInt(&common, "useCommonBackSetup") && common != 0 && game_ && game_->GameSetupList()) {
      list = game_->GameSetupList();
      ReadCommonThenOwn(list, "backPrintX", &backPrintX_);
      ReadCommonThenOwn(list, "backPrintY", &backPrintY_);
    }
    ownBackButton_ = new (std::nothrow) CCommonBackButton(list, "back", background);
    if (ownBackButton_) {
      ownBackButton_->cancelFlag = 1;
      ownBackButton_->picture = GetCommonPicture(0);
    }
    backButton_ = ownBackButton_;
  } else if (backButtonType_ == 1 && game_) {
    backButton_ = game_->GetCommonBackButton();
  }
  return backButton_;
}

// The four positions are only read and stored here; nothing in this method hands them to the
// pager.
void CCommonGeneral::CreateUpDownButton() {
  updownButtonType_ = 0;
  upPrintX_ = upPrintY_ = downPrintX_ = downPrintY_ = 0;
  GetSetupInt(&updownButtonType_, "updownButtonType");
  GetSetupInt(&upPrintX_, "upPrintX");
  GetSetupInt(&upPrintY_, "upPrintY");
  GetSetupInt(&downPrintX_, "downPrintX");
  GetSetupInt(&downPrintY_, "downPrintY");
  if (ownPager_) {
    if (pager_ == ownPager_) pager_ = nullptr;
    ownPager_->Release();
    delete ownPager_;
    ownPager_ = nullptr;
  }
  pager_ = nullptr;
  // Only type 0 makes a pager. Any other type leaves pager_ null, with the previous own pager
  // already deleted.
  if (updownButtonType_ != 0) return;
  CPicture* background = ButtonBackground("updownBGUse");
  int32_t common = 0;
  const CNameList* list = setupList_;
  if (GetSetupInt(&common, "useCommonUpDownSetup") && common != 0 && game_ && game_->GameSetupList()) {
    list = game_->GameSetupList();
    ReadCommonThenOwn(list, "upPrintX", &upPrintX_);
    ReadCommonThenOwn(list, "upPrintY", &upPrintY_);
    ReadCommonThenOwn(list, "downPrintX", &downPrintX_);
    ReadCommonThenOwn(list, "downPrintY", &downPrintY_);
  }
  ownPager_ = new (std::nothrow) CUpDownPager;
  if (!ownPager_) return;
  // pager_ is set only after Create succeeds, so on failure it stays null and callers can test it
  // alone.
  if (!ownPager_->Create("up", "down", list, background)) {
    delete ownPager_;
    ownPager_ = nullptr;
    return;
  }
  ownPager_->UpButton()->picture = GetCommonPicture(1);
  ownPager_->DownButton()->picture = GetCommonPicture(2);
  pager_ = ownPager_;
}

CCommonUpdownBack* CCommonGeneral::CreateUpDownBack() {
  if (upDownBack_) {
    upDownBack_->Release();
    delete upDownBack_;
  }
  // Takes backButton_ and pager_ as they are now, so call this after CreateBackButton and
  // CreateUpDownButton, and again after either has replaced its object.
  upDownBack_ = new (std::nothrow) CCommonUpdownBack(backButton_, pager_);
  return upDownBack_;
}

void CCommonGeneral::ReloadUpDownButtonPicture() {
  if (!pager_) return;
  for (CCommonButton* button : pager_->buttons) {
    if (!button || !button->picture || !button->pictureName) continue;
    const std::string path = std::string("sys\\") + button->pictureName;
    // Loads into the picture object the button already points to, so the pointer itself does not
    // change. Buttons without a picture or a name were skipped above.
    button->picture->LoadDWQ(path.c_str(), 0);
  }
}
// The next mode's wipe-in starts from the exit colour (the normal one, also
// after a special exit).
void CCommonGeneral::FillExitScreen() { FillFadePicture(0, exitColour_); }
// With back button type 1 this writes into the game's button, which this mode does not own.
void CCommonGeneral::SetBackButtonOffset() {
  if (!backButton_) return;
  backButton_->printX = backPrintX_;
  backButton_->printY = backPrintY_;
}
// The sound of a button's word from the button's own settings; a sound-only
// word names its sound itself.
void CCommonGeneral::PlayButtonSound(CCommonButton* button, int32_t result) {
  if (result == -1 || !button || !game_) return;
  const uint32_t word = static_cast<uint32_t>(result);
  int32_t sound = 0;
  // The top byte tells what happened to the button. Enter and exit sounds are held back while
  // their wait fields are nonzero.
  switch (word >> 24) {
    case 0xF8: sound = button->clickSound; break;
    case 0xFA: sound = button->badSound; break;
    case 0xFB: sound = button->enterWait ? 0 : button->enterSound; break;
    case 0xFC: sound = button->exitWait ? 0 : button->exitSound; break;
    // Bit 15 tells where the number is: 0xFD008500 takes 5 from bits 8-14, while 0xFD000003 takes
    // 3 from the low bits.
    case 0xFD: sound = (word & 0x8000u) ? static_cast<int32_t>((word >> 8) & 0x7F) : static_cast<int32_t>(word & 0x7F); break;
    default: break;
  }
  // Sound settings count from 1 and 0 means silent, while PlaySystemSound is given an index from
  // 0.
  if (sound > 0) game_->PlaySystemSound(sound - 1, button->volumeType);
}
// A button word's sound is played here (bits 8-14, 1-based, with the volume
// type of bits 21-23); only a decided word yields its item.
int CCommonGeneral::DecodeButtonResult(int32_t result) {
  // Must come before the bits are read: -1 has all bits set, so it would otherwise pass the sound
  // test and play sound 126.
  if (result == -1) return -1;
  const uint32_t word = static_cast<uint32_t>(result);
  const int32_t sound = static_cast<int32_t>((word >> 8) & 0x7F);
  if ((word & 0x8000u) && sound != 0 && game_) game_->PlaySystemSound(sound - 1, static_cast<int32_t>((word >> 21) & 7));
  // Top byte 0xF0 with bit 7 set marks a decided item, held in the low seven bits. For example,
  // 0xF0408583 plays sound 4 with volume type 2 and returns item 3.
  if ((word >> 24) == 0xF0 && (word & 0x80u)) return static_cast<int>(word & 0x7F);
  return -1;
}
// This and the next call the virtual DecodeButtonResult, so overriding that one changes all three
// unless these are overridden as well.
int CCommonGeneral::DecodeButtonResult2(int32_t result) { return DecodeButtonResult(result); }
int CCommonGeneral::DecodeButtonResult3(int32_t result) { return DecodeButtonResult(result); }

// ClassCalcu asks the game directly instead of calling this, so an override here does not change
// the driver's own check.
int CCommonGeneral::CheckMiniGame() {
  return miniGameFlag_ && game_ ? game_->CheckMiniGameArea(modeNumber_) : 0;
}

// The mark stays at 1 until ClassInit or ClearExitDoneMark resets it.
void CCommonGeneral::SetExitDone() { exitDoneMark_ = 1; }
void CCommonGeneral::ClearKeyLatch() {
  if (game_) game_->DropKeyLatches();
}
int CCommonGeneral::GetOnButton(int32_t, int32_t) { return -1; }
void CCommonGeneral::MoveMouseToItem(int32_t) {}
int CCommonGeneral::MoveCursorByKey(int32_t, int32_t, int32_t) { return -1; }
void CCommonGeneral::End() {}

// --- the drivers -------------------------------------------------------------------------

int CCommonGeneral::ClassInit() {
  exitDoneMark_ = 0;
  currentItem_ = -1;
  ClearKeyLatch();
  if (mouse_) mouse_->Reset(0);
  // Uses the wait as it stands before BeforeInit and Init run; a wait they read does not affect
  // this entry's countdown.
  enterVoiceCountdown_ = enterVoiceWait_;
  exitVoiceCountdown_ = 0;
  if (game_) game_->OnModeEnter(modeNumber_);
  enterCounter_ = exitCounter_ = fadePhase_ = 0;
  // The last hook before the back script fields are used below. The flag and name must be set by
  // now, since Init runs only after the script is loaded.
  BeforeInit();
  if (game_) {
    if (backScriptFlag_) {
      backScriptResult_ = 0;
      game_->SetBackScriptMode(1);
      game_->LoadBackScript(backScriptName_);
    } else {
      game_->SetBackScriptMode(0);
    }
    game_->HideMiniGameStartAreas();
  }
  const int result = Init();
  AfterInit();
  // Tested after Init, so a fade type read there still counts, and StartEnterFade has a ready
  // screen to draw. With enterTime_ 0 the counter stays 0 and ClassCalcu runs no fade.
  if (enterFadeType_ != 0) {
    enterCounter_ = enterTime_;
    StartEnterFade();
  }
  StartModeBGM();
  return result;
}

int CCommonGeneral::ClassCalcu() {
  fadePhase_ = 0;
  if (enterExitVoiceFlag_ && game_) {
    // Plays once, on the step that takes the countdown from 1 to 0: a wait of 20 plays on the
    // twentieth step. Both voice countdowns come before the fade returns, so they go on during a
    // fade.
    if (enterVoiceCountdown_ > 0 && --enterVoiceCountdown_ == 0 && enterVoiceName_) {
      game_->PlaySystemSoundFile2(enterVoiceName_, 1, 0);
    }
    if (exitVoiceCountdown_ > 0 && --exitVoiceCountdown_ == 0 && exitVoiceName_) {
      game_->PlaySystemSoundFile2(exitVoiceName_, 1, 0);
    }
  }
  if (enterFadeType_ != 0 && enterCounter_ > 0) {
    --enterCounter_;
    // Set even on the step that reaches 0, by count or by click, so ClassPrint still draws the
    // finished fade once. Calcu is not called during the enter fade.
    fadePhase_ = 1;
    if (enterClickSkip_ && ClickedThisFrame()) enterCounter_ = 0;
    return -1;
  }
  // Worked out again on each step from exitTarget_, so the target must not change while an exit
  // fade runs.
  const bool special = SpecialExitApplies();
  const int32_t exitType = special ? specialExitFadeType_ : exitFadeType_;
  if (exitType != 0 && exitCounter_ > 0) {
    --exitCounter_;
    fadePhase_ = 2;
    if ((special ? specialExitClickSkip_ : exitClickSkip_) && ClickedThisFrame()) exitCounter_ = 0;
    // With a time of 10, nine steps return -1 and the tenth reaches 0. That last step leaves the
    // exit colour for the next mode if asked, makes sure a waiting exit voice is not lost, and
    // only then reports the target.
    if (exitCounter_ > 0) return -1;
    if (special ? fillExitScreenFlagSpecial_ : fillExitScreenFlag_) FillExitScreen();
    FlushExitVoice();
    SetExitDone();
    return exitTarget_;
  }
  if (miniGameFlag_ && game_ && game_->CheckMiniGameArea(modeNumber_)) {
    // Mode 40 is told to come back to this mode before the exit starts. The screen's own Calcu is
    // skipped on this step.
    game_->SetModeReturnMode(40, modeNumber_);
    return ExitToMode(40);
  }
  BeforeCalcu();
  if (backScriptFlag_ && game_ && game_->IsBackScriptMode()) {
    // Once set, the result stays 1 through later steps until ClassInit clears it.
    if (game_->CallBackScript(0, backScriptLoopFlag_ ? 1 : 0)) backScriptResult_ = 1;
  }
  if (keyMoveEnable_) {
    KeyMove();
    if (mouse_) {
      // The pointer is looked at after the keys, so an item under it wins over the one KeyMove
      // chose; -1 leaves the key's choice standing.
      const int32_t item = GetOnButton(mouse_->x, mouse_->y);
      if (item != -1) currentItem_ = item;
    }
  }
  const int result = Calcu();
  AfterCalcu();
  return result;
}

// Draws by the phase ClassCalcu left, so it belongs after the logic step of the same frame. During
// a fade neither Print nor its hooks run, and the whole screen is redrawn because the fade covers
// it.
int CCommonGeneral::ClassPrint() {
  if (fadePhase_ == 1) {
    RequestFullRedraw();
    PrintEnterFade();
    return -1;
  }
  if (fadePhase_ == 2) {
    RequestFullRedraw();
    PrintExitFade();
    return -1;
  }
  if (mustAllPrintFlag_) RequestFullRedraw();
  // The start buttons of the mini-games over the screen that shows them. They
  // have no background of their own: a frame drawn by its changes puts the
  // screen's background back under them before the screen draws its own parts.
  CMiniGameStartAreas* areas = miniGameFlag_ && game_ ? game_->GetMiniGameStartAreas() : nullptr;
  CCommonButtonGroup* areaButtons = areas && areas->AppearMode() != -1 ? areas->AreaButtons() : nullptr;
  // Not needed for a whole frame, and not right over a back script, where the screen picture is
  // not what lies under the buttons.
  if (areaButtons && !DirtyRectList.fullRedraw && !FullRedraw.alwaysFull && screenPicture_ && !backScriptFlag_) {
    for (int32_t i = 0; i < areaButtons->Count(); ++i) {
      const CCommonButton* b = areaButtons->Button(i);
      if (!b || !b->exists || !b->picture) continue;
      screenPicture_->Put(b->printX, b->printY, b->printX, b->printY, b->sizeX, b->sizeY, 0);
      // The restored area is noted as changed, since pixels there differ from the last frame even
      // if the screen draws nothing on it.
      AddDirtyRect(b->printX, b->printY, b->sizeX, b->sizeY);
    }
  }
  BeforePrint();
  const int result = Print();
  // Comes after the screen's own drawing so that the start buttons lie on top of it.
  if (areaButtons) areaButtons->Print();
  AfterPrint();
  return result;
}

// --- setup list ----------------------------------------------------------------------------

int CCommonGeneral::LoadSetupList(const char* name, int32_t pairs) {
  // The list is made on the first call only; later calls add to it and ignore pairs. Room is
  // counted in slots, two for each key and value.
  if (!setupList_) {
    setupList_ = new CNameList(0);
    if (pairs > 0) setupList_->ExpandWork(2 * pairs);
  }
  return setupList_->LoadSetupFile(name);
}

int CCommonGeneral::GetSetupInt(int32_t* out, const char* key) const {
  const char* text = nullptr;
  if (!GetSetupString(&text, key)) return 0;
  *out = SetupTextToInt(text);
  return 1;
}

// The text belongs to the setup list: callers must not free it, and it is gone once ReleaseBase
// deletes the list.
int CCommonGeneral::GetSetupString(const char** out, const char* key) const {
  if (!setupList_ || !key) return 0;
  const int slot = setupList_->SearchName(key);
  if (slot < 0) return 0;
  *out = setupList_->GetName(slot + 1);
  return 1;
}

void CCommonGeneral::ReadBackScriptSetup() {
  backScriptFlag_ = 0;
  GetSetupInt(&backScriptFlag_, "backScriptFlag");
  // When the flag is off, the name and loop flag keep their earlier values.
  if (!backScriptFlag_) return;
  const char* name = nullptr;
  // An absent or empty name becomes null, so the rest of the code has one value for no name. The
  // pointer leads into the setup list and is cleared along with it in ReleaseBase.
  backScriptName_ = GetSetupString(&name, "backScriptName") && name && name[0] ? name : nullptr;
  backScriptLoopFlag_ = 1;
  GetSetupInt(&backScriptLoopFlag_, "backScriptLoopFlag");
}

// --- helpers -------------------------------------------------------------------------------

bool CCommonGeneral::ClickedThisFrame() const { return mouse_ && (mouse_->leftClicked || mouse_->rightClicked); }

void CCommonGeneral::RequestFullRedraw() { SetAllPrintFlag(); }

// Must run before anything is drawn, because it may turn the frame into a whole one.
bool CCommonGeneral::DrawsWholeFor(uint64_t look) {
  if (look != shownDigest_) DirtyRectList.fullRedraw = 1;
  if (!DirtyRectList.fullRedraw && !FullRedraw.alwaysFull) return false;
  // Also reached when the frame is whole for another reason, so the look is recorded then too and
  // does not force a second whole frame. When the method returns false, look already equals the
  // stored digest.
  shownDigest_ = look;
  return true;
}

}  // namespace tsumugi
