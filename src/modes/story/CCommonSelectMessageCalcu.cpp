// The choice mode's frame of input: pointing, deciding, keys, the in-game
// button bar, hiding the window, the backlog by wheel, the shortcut keys, the
// time limit and the automatic choice walk; and the result handed back to the
// script.
#include <algorithm>
#include <cstdint>
#include <string>

#include "base/FixedTexts.h"
#include "core/CChoiceRecorder.h"
#include "core/CGameCallBack.h"
#include "graphics/FullRedraw.h"
#include "modes/story/CAutoSelectRoute.h"
#include "modes/story/CCommonSelectMessage.h"
#include "text/TextSettings.h"
#include "ui/CMouseState.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {

namespace {

constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyLeft = 28;
constexpr int32_t kKeyRight = 29;
constexpr int32_t kKeyUp = 30;
constexpr int32_t kKeyDown = 31;
constexpr int32_t kKeySpace = 32;
constexpr int32_t kAutoModeSetting = 6;
constexpr int32_t kAutoEndsAtChoiceSetting = 210;
constexpr int32_t kBackLogMode = 7;
constexpr int32_t kSystemMenuMode = 13;

// The event sits in the top byte of a button word. The cast to unsigned makes the shift fill with
// zeros; a signed shift of a word starting 0xF8 would give a negative number that matches neither
// event.
bool PressedOrBusy(int32_t word) {
  const uint32_t event = static_cast<uint32_t>(word) >> 24;
  return word != -1 && (event == 0xF8 || event == 0xF9);
}

}  // namespace

// The sign of limit selects its meaning: -12 reads variable 12, while 5000 is taken as the time
// itself. INT32_MIN has no positive counterpart, so it is mapped to variable 0 instead of being
// negated. The remaining time starts out full.
void CCommonSelectMessage::SetTimeLimit(int32_t limit, int32_t timeout) {
  if (limit < 0) {
    // A negative limit names the variable that holds it.
    limit = game_ ? game_->GetVar(limit == INT32_MIN ? 0 : -limit) : 0;
    // A negative value in the variable becomes 0, which Calcu and the drawing treat as having no
    // limit.
    if (limit < 0) limit = 0;
  }
  timeLimit = limit;
  timeoutChoice = timeout;
  remainingTime = limit;
}

// Both ways of leaving with a result come through here: the end of a decision's click time and
// TimeOut. The automatic mode is left running when the setting is 0.
void CCommonSelectMessage::StopAutoAtChoice() {
  if (game_ && game_->GetSystemParam(kAutoEndsAtChoiceSetting) != 0) game_->SetSystemParam(kAutoModeSetting, 0);
}

// Hands the result to the script once: the flag is cleared before the jump, so a second call does
// nothing. Without a game the flag stays set. The result counts choices from 1, as Decide stores
// it, or is the timeout value unchanged.
void CCommonSelectMessage::ReturnResult() {
  if (!resultReady || !game_) return;
  resultReady = 0;
  game_->JumpScript(result);
  game_->SetScriptRun(1);
}

// Sound settings count from 1, with 0 and below meaning silence: a setting of 3 plays system sound
// 2.
void CCommonSelectMessage::PlaySound(int32_t value) {
  if (game_ && value > 0) game_->PlaySystemSound(value - 1, 0);
}

// Gives a screen row, not a choice. With 5 choices, 4 message lines and 1 header line, 3 rows are
// left, so the last one is row 2. When no row fits the result is negative, and KeyMovement then
// refuses to move.
int32_t CCommonSelectMessage::LastMovableRow() const {
  if (IsSpecialLayout()) return choiceCount - 1;
  return std::min(choiceCount, settings.messagePrintGyo - headerCount) - 1;
}

// Leaves without a result. Unlike the exits after a decision or a timeout, this one does not set
// exited, so Calcu can carry on with the same choice afterwards.
int CCommonSelectMessage::LeaveForScreen(int32_t mode) {
  resultReady = 0;
  return ExitToMode(mode);
}

// Once windowHidden is set, Calcu stops short of hit testing and deciding until a click or the
// space key shows the window again.
void CCommonSelectMessage::HideWindow(bool fromBar) {
  if (fromBar && settings.useScrollFlag && scrollPositions > 1 && pager_) pager_->Init();
  PlaySound(settings.windowOffSound);
  SetAllPrintFlag();
  windowHidden = 1;
}

// Must run after the chosen line has been coloured: SetBackLogColor counts back from the newest
// line, and the lines added here would shift that count.
void CCommonSelectMessage::AddDecisionLines() {
  if (!game_) return;
  const std::string dots =
      TextSettings.DoubleByte() ? FixedText(EFixedText::kChoiceDotLine) : std::string(24, ' ') + ".";
  for (int i = 0; i < 3; ++i) game_->AddBackLog(dots.c_str(), 128, 128, 128);
}

void CCommonSelectMessage::Decide(int32_t k) {
  PlaySound(settings.selectSound);
  const int32_t* c = settings.backlogSelectColor;
  // The choice lines are the newest K backlog lines: choice k is K - k back.
  if (game_) game_->SetBackLogColor(choiceCount - k, c[0], c[1], c[2]);
  AddDecisionLines();
  decided = 1;
  result = k + 1;
  decisionCountdown = settings.clickingTime;
  SetAllPrintFlag();
  // Calcu returns before hit testing while a decision waits, so this keeps the cursor off the rows
  // for the whole click time.
  hoveredRow = -1;
}

// Leaves at once, with no click time. timeoutChoice counts from 1, hence the + 1 in the backlog
// distance: choice 2 of 4 is 3 lines back, as in Decide. A value outside the choices colours no
// line but is still handed over as the result.
int CCommonSelectMessage::TimeOut() {
  remainingTime = 0;
  if (game_) {
    const int32_t* c = settings.backlogSelectColor;
    if (timeoutChoice >= 1 && timeoutChoice <= choiceCount) {
      game_->SetBackLogColor(choiceCount - timeoutChoice + 1, c[0], c[1], c[2]);
    }
    const std::string line = TextSettings.DoubleByte() ? FixedText(EFixedText::kChoiceTimeOut) : "Time out";
    game_->AddBackLog(line.c_str(), 255, 64, 128);
  }
  AddDecisionLines();
  resultReady = 1;
  result = timeoutChoice;
  StopAutoAtChoice();
  exited = 1;
  return ExitToMode(-1);
}

int32_t CCommonSelectMessage::NextWalkChoice() {
  CAutoSelectRoute walk(game_ ? game_->GetChoiceRecorder() : nullptr, game_ && game_->DebugModeOn());
  return walk.Next(choiceCount);
}

// Makes at most one step per call; right and left are tested before down and up. At the edge rows
// the list scrolls by one while the cursor row stays. The return value tells Calcu to leave the
// page buttons and the wheel alone in this frame.
int CCommonSelectMessage::KeyMovement() {
  if (!game_) return 0;
  int32_t d = 0;
  if (keyMoveLeftRightEnable_ && game_->CheckKey(kKeyRight)) d = 1;
  else if (keyMoveLeftRightEnable_ && game_->CheckKey(kKeyLeft)) d = -1;
  else if (keyMoveUpDownEnable_ && game_->CheckKey(kKeyDown)) d = 1;
  else if (keyMoveUpDownEnable_ && game_->CheckKey(kKeyUp)) d = -1;
  const int32_t last = LastMovableRow();
  if (d == 0 || last < 0) return 0;
  const bool scrolls = settings.useScrollFlag && !IsSpecialLayout();
  // The pager's page has to follow scrollOffset, because Calcu copies the page back into
  // scrollOffset when a page button is used.
  auto scrollTo = [&](int32_t offset) {
    scrollOffset = offset;
    if (pager_) {
      pager_->page = offset;
      pager_->Init();
    }
  };
  bool moved = false;
  if (d > 0) {
    if (keyCursorRow < last) {
      // With no row chosen yet (-1) the first step down lands on row 0.
      keyCursorRow = std::max(-1, keyCursorRow) + 1;
      moved = true;
    } else if (scrolls && scrollOffset + 1 < scrollPositions) {
      scrollTo(scrollOffset + 1);
      moved = true;
    }
  } else {
    if (keyCursorRow > 0) {
      // A row beyond the last one is pulled back before the step: with last = 2, row 5 goes to 1.
      keyCursorRow = std::min(keyCursorRow, last) - 1;
      moved = true;
    } else {
      // From -1 the first step up lands on row 0 and counts as a move; from row 0 it counts only
      // if the list can scroll back.
      moved = keyCursorRow < 0;
      keyCursorRow = 0;
      if (scrolls && scrollOffset > 0) {
        scrollTo(scrollOffset - 1);
        moved = true;
      }
    }
  }
  // Calcu hit tests the pointer later in the same frame, so the pointer has to follow for the lit
  // row to match the key cursor.
  if (moved) MoveMouseToItem(keyCursorRow);
  return moved ? 1 : 0;
}

// Runs the phases in a fixed order, and a phase that takes the frame returns before the later ones
// see the input. The result is -1 while the mode stays, otherwise what ExitToMode gave.
int CCommonSelectMessage::Calcu() {
  if (!game_) return -1;
  // Left with the result: the screen waits for the script's next request.
  if (exited) return -1;
  const SSelectMessageSettings& s = settings;

  // The rows appear: only the button bar steps.
  if (Appearing()) {
    ++appearCounter;
    game_->CalcuGameButtons();
    return -1;
  }

  // A decision waits out its click time, then the mode leaves.
  if (decided) {
    // The count drops before the test: a click time of 3 waits two frames and leaves on the third,
    // and 0 or 1 leaves on the first.
    if (--decisionCountdown > 0) return -1;
    resultReady = 1;
    StopAutoAtChoice();
    exited = 1;
    return ExitToMode(-1);
  }

  // While this holds, the button bar, hiding, the backlog by wheel and the shortcut keys are
  // closed; moving between rows and deciding still work.
  const bool limitLocks = timeLimit > 0 && !s.timeLimitOptionOk;

  // The in-game button bar.
  if (!windowHidden && s.optionOk && !limitLocks) {
    const int32_t bar = game_->CalcuGameButtons();
    const int32_t item = DecodeButtonResult3(bar);
    auto openSystem = [this](int32_t mode) {
      game_->SetModeReturnMode(mode, kModeNumber);
      resultReady = 0;
      return ExitToMode(game_->OpenSystemMode(mode, kModeNumber));
    };
    switch (item) {
      case 0:
        game_->SnapshotForSave();
        game_->SetSystemReturnMode(kModeNumber);
        game_->MakeSaveThumbnail();
        game_->SetModeReturnMode(kSystemMenuMode, kModeNumber);
        if (game_->IsSceneMode()) game_->RequestSystemMenuSceneMode();
        return LeaveForScreen(kSystemMenuMode);
      case 1: return openSystem(12);
      case 2: return openSystem(kBackLogMode);
      case 3: return openSystem(6);
      case 4: return openSystem(5);
      case 5:
        // Any nonzero setting turns to 0, and 0 turns to 1.
        game_->SetSystemParam(kAutoModeSetting, 1 - (game_->GetSystemParam(kAutoModeSetting) != 0 ? 1 : 0));
        break;
      case 6: game_->SetSkipMode(1); break;
      case 7: HideWindow(true); break;
      default: break;
    }
    // Keeps a press on the bar from also deciding a row, or from bringing back at once the window
    // that the bar has just hidden.
    if (PressedOrBusy(bar)) return -1;
  }

  // Key movement.
  const bool keyMoved = keyMoveEnable_ && KeyMovement();

  // The page buttons.
  bool pagerBusy = false;
  if (!IsSpecialLayout() && s.useScrollFlag && scrollPositions > 0 && !windowHidden && !keyMoved && pager_ &&
      pager_->active) {
    const int32_t word = pager_->Calcu(input_);
    if (DecodeButtonResult2(word) >= 0) {
      // The page is held within 0 .. scrollPositions - 1. The return below keeps the same click
      // from deciding a row.
      scrollOffset = std::clamp(pager_->page, 0, std::max(0, scrollPositions - 1));
      pager_->Init();
      return -1;
    }
    pagerBusy = PressedOrBusy(word);
  }

  // The cursor animation; a hidden window only comes back.
  previousHoveredRow = hoveredRow;
  StepCursorAnime();
  const bool left = mouse_ && mouse_->leftClicked;
  const bool right = mouse_ && mouse_->rightClicked;
  const bool offClick = mouse_ && ((windowOffMouseButton == 0 && mouse_->leftClicked) ||
                                   (windowOffMouseButton == 1 && mouse_->rightClicked) ||
                                   (windowOffMouseButton == 2 && mouse_->middleClicked));
  const bool space = game_->CheckKey(kKeySpace) != 0;
  // Returning here keeps the click that shows the window from choosing a row as well. The time
  // limit is not counted down in such a frame either.
  if (windowHidden) {
    if (left || right || space || offClick) {
      if (s.useScrollFlag && scrollPositions > 1 && pager_) pager_->Init();
      PlaySound(s.windowOnSound);
      SetAllPrintFlag();
      windowHidden = 0;
    }
    return -1;
  }

  // The row under the pointer; the first frames after entry ignore input.
  hoveredRow = mouse_ ? HitTest(mouse_->x, mouse_->y) : -1;
  if (entryDelay > 0) {
    --entryDelay;
  } else {
    // Deciding: a click or Return on a row, or the automatic walk's choice.
    const bool returnKey = keyMoveEnable_ && game_->CheckKey(kKeyReturn);
    // The countdown runs only with a recorder and at least one choice, since the earlier tests cut
    // the expression short.
    if (game_->GetChoiceRecorder() && choiceCount > 0 && --autoWalkCountdown <= 0) {
      const int32_t k = std::clamp(NextWalkChoice(), 0, choiceCount - 1);
      hoveredRow = k;
      Decide(k);
      return -1;
    }
    if ((left || returnKey) && hoveredRow >= 0) {
      // hoveredRow is a screen row: row 2 with scrollOffset 3 decides choice 5.
      const int32_t k = hoveredRow + (IsSpecialLayout() ? 0 : scrollOffset);
      if (k < choiceCount) {
        Decide(k);
        return -1;
      }
    }
    // Hiding the window.
    if ((space || offClick) && !limitLocks) {
      HideWindow(false);
      return -1;
    }
  }

  // The wheel opens the backlog.
  if (s.backLogOk && !limitLocks && mouse_ && mouse_->wheel > 0 && !pagerBusy && !keyMoved &&
      !game_->IsBackLogLocked() && game_->GetModeObject(kBackLogMode)) {
    game_->SnapshotForSave();
    PlaySound(s.backlogSound);
    game_->SetModeReturnMode(kBackLogMode, kModeNumber);
    return LeaveForScreen(kBackLogMode);
  }

  // The shortcut keys.
  if (s.optionOk && !limitLocks) {
    const int32_t mode = game_->CheckShortcutKeys(kModeNumber);
    if (mode == kSystemMenuMode && game_->IsSceneMode()) game_->RequestSystemMenuSceneMode();
    if (mode != -1) return LeaveForScreen(mode);
  }

  // The time limit.
  if (timeLimit > 0) {
    // Time runs only in frames that get this far: it stands still while the rows appear, while the
    // window is hidden and while the bar holds a press.
    remainingTime -= game_->GetFrameElapsedTime();
    if (remainingTime > 0) return -1;
    return TimeOut();
  }
  return -1;
}

}  // namespace tsumugi
