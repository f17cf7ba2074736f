// The message mode's per-frame logic: frame steps and the reveal budget, skip
// and auto, the in-game button bar, the reader's input, timed waits and wipes,
// the read marks and the hand-back to the script.
#include <algorithm>
#include <cstdint>

#include "base/Saturate.h"
#include "core/CGameCallBack.h"
#include "graphics/FullRedraw.h"
#include "modes/story/CCommonPrintMessage.h"
#include "ui/CCommonButton.h"
#include "ui/CMouseState.h"
#include "ui/CSceneOptionButton.h"

namespace tsumugi {

namespace {

constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeySpace = 32;
constexpr int32_t kKeyA = 65;
constexpr int32_t kAutoModeSetting = 6;

bool PointerOn(CGameCallBack* game, int32_t b, const CMouseState& mouse) {
  CSceneOptionButton* button = game->GetGameButton(b);
  return button && button->button && button->button->HitTest(mouse.x, mouse.y);
}

}  // namespace

// --- input predicates ----------------------------------------------------------------------

int CCommonPrintMessage::IsClickInput() {
  if (!game_) return 0;
  if (mouse_ && mouse_->leftClicked) return 1;
  if (game_->CheckKey(kKeyReturn)) return 1;
  return wheelDownIsClick && mouse_ && mouse_->wheel < 0 ? 1 : 0;
}

int CCommonPrintMessage::IsForwardInput() {
  if (skippingNow) return 1;
  if (!game_ || game_->GetAutoMessageFlag() > 0 || game_->GetNoClickFlag()) return 0;
  return IsClickInput();
}

int CCommonPrintMessage::CanUseKeys() {
  return game_ && game_->GetAutoMessageFlag() <= 0 && !game_->GetButtonOffFlag() ? 1 : 0;
}

int CCommonPrintMessage::CanToggleWindow() {
  return game_ && game_->ScriptAutoSetting() == 0 && game_->GetAutoMessageFlag() <= 0 && !game_->GetButtonOffFlag()
             ? 1
             : 0;
}

int CCommonPrintMessage::IsRead() {
  if (messageId == -1) return 1;
  return game_ && game_->IsMessageRead(messageId & 0xFFFF, -1) ? 1 : 0;
}

void CCommonPrintMessage::MarkRead() {
  if (messageId != -1 && game_) game_->SetMessageRead(messageId & 0xFFFF, -1);
}

// --- the logic step ------------------------------------------------------------------------

int CCommonPrintMessage::Calcu() {
  if (!game_) return -1;
  // The frames this step stands for.
  int32_t n = 0;
  if (currentKind == kKindWait) {
    n = game_->UseSkipFrame(std::max(waitFramesLeft, 1));
    waitFramesLeft -= n;
  } else if (currentKind == kKindWipe) {
    n = game_->UseSkipFrame(std::max(wipeLength - wipeFrame, 1));
    wipeFrame += n;
  } else {
    n = game_->UseSkipFrame(0);
  }
  frameSteps = n;

  // The reveal budget, in thousandths of a character with the carry.
  int32_t speed = AutoModeOn() ? autoMessageSpeed[autoSpeedIndex] : messageSpeed[speedIndex];
  if (speedOverride >= 1 && speedOverride <= kSpeedCount) speed = autoMessageSpeed[speedOverride - 1];
  const int64_t t = int64_t{FrameDuration()} * std::max(speed, 0) + revealCarry;
  revealBudget = static_cast<int32_t>(std::min<int64_t>(t / 1000, kWholePage));
  revealCarry = static_cast<int32_t>(t % 1000);

  // The layers' logic.
  game_->CalcuEffect();

  // Skip, held back by the script's flags.
  skippingBefore = skippingNow;
  skippingNow = game_->GetSkipMode() && game_->GetAutoMessageFlag() <= 0 && !game_->GetCannotSkipFlag() ? 1 : 0;

  // A click goes back to the title.
  if (game_->GetClickToTitleFlag()) return CalcuClickToTitle();

  // The scene-skip button of a scene replay.
  if (game_->CalcuSceneSkipButton()) {
    waitFramesLeft = 0;
    wipeFrame = wipeLength;
    game_->SetScriptRun(1);
    return -1;
  }

  // The in-game button bar, only on a complete page the reader may use.
  int32_t bar = -1;
  if (game_->GetAutoMessageFlag() <= 0 && !game_->GetButtonOffFlag() && currentKind != kKindWait &&
      currentKind != kKindWipe && !revealing && !windowHidden) {
    bar = game_->CalcuGameButtons();
  }

  // Clicks, the right button and the wheel stop skip and auto.
  if (mouse_) {
    const bool right = rightSkipOffIsClick ? mouse_->rightClicked != 0 : mouse_->rightDown != 0;
    const bool left = mouse_->leftClicked && !PointerOn(game_, CGameCallBack::kFreeAutoButton, *mouse_) &&
                      !PointerOn(game_, CGameCallBack::kFreeSkipButton, *mouse_);
    if (left || right || mouse_->wheel > 0) {
      game_->SetSystemParam(kAutoModeSetting, 0);
      if (skippingNow) {
        game_->SetSkipMode(0);
        skippingNow = 0;
      }
    }
  }

  // The rest by kind: a wait, a wipe or a message.
  if (currentKind == kKindWait) return CalcuWait(bar);
  if (currentKind == kKindWipe) return CalcuWipe(bar);
  return CalcuMessage(bar);
}

int CCommonPrintMessage::CalcuClickToTitle() {
  return mouse_ && (mouse_->leftDown || mouse_->rightDown) ? 4 : -1;
}

int CCommonPrintMessage::CalcuWait(int32_t) {
  if (IsForwardInput()) {
    waitFramesLeft = 0;
    game_->SetScriptRun(1);
  } else if (waitFramesLeft <= 0) {
    game_->SetScriptRun(1);
  }
  return -1;
}

int CCommonPrintMessage::IsWipeDone() { return wipeFrame >= wipeLength ? 1 : 0; }

int CCommonPrintMessage::CalcuWipe(int32_t) {
  if (IsForwardInput()) wipeFrame = wipeLength;
  if (IsWipeDone()) game_->SetScriptRun(1);
  return -1;
}

void CCommonPrintMessage::DrawWipe() {
  SetAllPrintFlag();
  if (game_) game_->PrintWipe(wipeFrame);
}

void CCommonPrintMessage::CalcuReveal() {
  if (skippingNow && (skipAll || messageId == -1 || IsRead())) {
    revealBudget = kWholePage;
    game_->SetScriptRun(1);
    MarkRead();
    revealing = 0;
    return;
  }
  if (game_->GetAutoMessageFlag() <= 0 && IsClickInput() && !game_->GetNoClickFlag()) {
    game_->SetSystemParam(kAutoModeSetting, 0);
    revealBudget = kWholePage;
    revealing = 0;
  }
}

int CCommonPrintMessage::CalcuMessage(int32_t bar) {
  // The button bar's item.
  if (bar != -1) {
    const int32_t item = DecodeButtonResult3(bar);
    auto openSystem = [this](int32_t mode) {
      if (mode != 13) game_->SetModeReturnMode(mode, kModeNumber);
      return ExitToMode(game_->OpenSystemMode(mode, kModeNumber));
    };
    switch (item) {
      case 0: return openSystem(13);
      case 1: return openSystem(12);
      case 2: return openSystem(7);
      case 3: return openSystem(6);
      case 4: return openSystem(5);
      case 5:
        game_->SetSystemParam(kAutoModeSetting, 1 - (AutoModeOn() ? 1 : 0));
        break;
      case 6:
        game_->SetSkipMode(1);
        if (CSceneOptionButton* skip = game_->GetGameButton(CGameCallBack::kFreeSkipButton)) {
          if (skip->button) skip->button->ignoreCountdown = 1;
        }
        break;
      case 7:
        if (CanToggleWindow()) {
          SetWindowHidden(1);
          game_->SetSystemParam(kAutoModeSetting, 0);
          SetAllPrintFlag();
        }
        break;
      default:
        break;
    }
    const uint32_t event = static_cast<uint32_t>(bar) >> 24;
    if (event == 0xF8 || event == 0xF9) return -1;
  }

  // The voice wait runs down.
  voiceWaitLeft = SaturateInt32(int64_t{voiceWaitLeft} - FrameDuration());

  // The page is still being revealed.
  if (revealing) {
    CalcuReveal();
    return -1;
  }

  const int32_t offClick = !mouse_                      ? 0
                           : windowOffMouseButton == 0 ? mouse_->leftClicked
                           : windowOffMouseButton == 1 ? mouse_->rightClicked
                           : windowOffMouseButton == 2 ? mouse_->middleClicked
                                                        : 0;
  const bool space = game_->CheckKey(kKeySpace) != 0;

  // A hidden window only comes back.
  if (windowHidden) {
    if (offClick || (mouse_ && (mouse_->leftClicked || mouse_->rightClicked)) || space) {
      game_->SetSystemParam(kAutoModeSetting, 0);
      windowHidden = 0;
      SetAllPrintFlag();
    }
    return -1;
  }

  // Hiding the window.
  if ((offClick || space) && CanToggleWindow()) {
    windowHidden = 1 - windowHidden;
    SetAllPrintFlag();
    return -1;
  }

  // The wheel opens the backlog.
  if (mouse_ && mouse_->wheel > 0 && !game_->IsBackLogLocked() && game_->GetAutoMessageFlag() <= 0 &&
      !game_->GetButtonOffFlag()) {
    game_->SnapshotForSave();
    if (backlogSound > 0) game_->PlaySystemSound(backlogSound - 1, 0);
    game_->SetModeReturnMode(7, kModeNumber);
    return ExitToMode(7);
  }

  // The auto wait counts only while auto mode is on.
  bool elapsed = false;
  if (!AutoModeOn()) {
    autoWaitLeft = 1;
  } else {
    autoWaitLeft = SaturateInt32(int64_t{autoWaitLeft} - FrameDuration());
    elapsed = autoWaitLeft < 1;
  }

  // The reader's click, or the script's auto-message flag.
  bool click = IsClickInput() != 0;
  if (game_->GetAutoMessageFlag() > 0) {
    elapsed = false;
    click = false;
    if (timeShown >= autoMessageLastWait) click = autoMessageWaitVoiceFlag == 0 || voiceWaitLeft < 1;
    timeShown += FrameDuration();
  }

  // A click, the auto wait or skip ends the page; else the A key turns auto
  // on and the shortcut keys may open a screen.
  bool endPage = false;
  if (click || elapsed) {
    game_->ModeHook();
    if (click && !elapsed) game_->SetSystemParam(kAutoModeSetting, 0);
    endPage = true;
  } else if (skippingNow && (!skippingBefore || skipAll || IsRead())) {
    endPage = true;
  } else {
    if (game_->CheckKey(kKeyA) && CanUseKeys()) game_->SetSystemParam(kAutoModeSetting, 1);
    if (bar != -1 || !CanUseKeys()) return -1;
    const int32_t r = game_->CheckShortcutKeys(kModeNumber);
    if (r == -1) return -1;
    game_->SetSystemParam(kAutoModeSetting, 0);
    if (r == 13 && game_->IsSceneMode()) game_->RequestSystemMenuSceneMode();
    return ExitToMode(r);
  }

  // The end of the page.
  if (endPage) {
    MarkRead();
    game_->SetScriptRun(1);
  }
  return -1;
}

}  // namespace tsumugi
