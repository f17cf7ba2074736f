// The configuration screen's values and input: filling the controls from the
// stored settings on entry, each frame's input, the sample sounds, the
// restoring of defaults and the operations the game calls.
#include <algorithm>
#include <string>

#include "base/Saturate.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "effects/library/CEffectAnimation.h"
#include "graphics/CPicture.h"
#include "modes/system/CCommonConfig.h"
#include "modes/system/CCommonConfigTables.h"
#include "text/CCommonMessageWindow.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CMouseState.h"
#include "ui/CSliderPart.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {

namespace {

using config_detail::kGroupCodes;
using config_detail::kRowTable;

constexpr int32_t kHomeKey = 0x24;
// Bits 0-7 of the lock word belong to the extra radio groups and bits 8-15 to the extra check
// buttons. A control with index 8 or above has no bit and is left unlocked.
constexpr int32_t kLockedGroups = 8;  // the option lock word covers groups and checks 1-8

// Settings may hold other non-zero numbers, while two-state controls need exactly 0 or 1.
int32_t Bit(int32_t v) { return v != 0 ? 1 : 0; }

}  // namespace

// A negative code means the row has no on/off setting; Calcu then treats its slider as open, and
// RestoreDefaults skips its switch.
int32_t CCommonConfig::SwitchCode(int32_t i) { return i >= 0 && i < kRowCount ? kRowTable[i].switchCode : -1; }

// --- the operations the game calls ------------------------------------------------------------

int32_t CCommonConfig::GetVoiceButtonNumber(int32_t character) const {
  if (!voiceCustomFlag_) return character;
  // The search stops at the first match, so a character listed under two buttons belongs to the
  // earlier one.
  for (size_t n = 0; n < voiceButtons_.size(); ++n) {
    const std::vector<int32_t>& list = voiceButtons_[n].characters;
    if (std::find(list.begin(), list.end(), character) != list.end()) return static_cast<int32_t>(n) + 1;
  }
  return character;
}

// Selects from the stored setting instead of a click, so the group can follow a screen change made
// elsewhere. Does nothing when the group does not exist.
void CCommonConfig::UpdateScreenModeButton() {
  SGroup& g = groups_[kGroupScreen];
  if (!g.exists || !g.group || !game_) return;
  g.group->SetSelect(game_->GetSystemParam(4));
  if (OnPage(g.page)) LoadModeButtonPictures(kGroupScreen);
}

int CCommonConfig::ExitConfig() {
  // The screen borrowed the story's layer pictures for its images.
  if (game_) game_->RequestReloadAfterLoad();
  return ExitToMode(returnMode_);
}

// --- entering ------------------------------------------------------------------------------------

void CCommonConfig::WritePageVariable() {
  // Scripts see the page counted from 1: currentPage_ 0 is written as 1. Needs both flags and a
  // valid variable number.
  if (backScriptFlag_ && pageNumberSetFlag_ && pageVar_ >= 0 && game_) game_->SetVar(pageVar_, currentPage_ + 1);
}

void CCommonConfig::BeforeInit() {
  // The reset has to come before the variable is written, or the script would read the page left
  // from the last visit.
  if (mustStartPage1Flag_) currentPage_ = 0;
  WritePageVariable();
}

// The reverse of WriteRowValue. Four rows store their position directly or as a complement to 100;
// the others convert a volume inside realMin..realMax into a step from 0 to steps.
int32_t CCommonConfig::RowPosition(int32_t i) const {
  if (!game_) return 0;
  const SRow& row = rows_[i];
  switch (i) {
    case kRowMessageSpeed: return game_->GetSystemParam(105);
    // The setting is the complement of the slider: a stored 30 shows position 70. The subtraction
    // is done in 64 bits so that an extreme stored value cannot overflow.
    case kRowWindowPercent: return SaturateInt32(100 - int64_t{game_->GetSystemParam(106)});
    case kRowAutoSpeed: return game_->GetSystemParam(107);
    case kRowTotal: return game_->GetSystemParam(108);
    default: break;
  }
  // std::clamp requires its lower bound not to exceed the upper one, so the two ends are sorted
  // first.
  const int32_t lo = std::min(row.realMin, row.realMax);
  const int32_t hi = std::max(row.realMin, row.realMax);
  const int64_t v = std::clamp(game_->GetSystemParam(kRowTable[i].code), lo, hi);
  // A span of at least 1 avoids dividing by zero when both ends of the range are equal.
  const int64_t span = std::max<int64_t>(int64_t{row.realMax} - row.realMin, 1);
  // With a range of 80 to 100 and 10 steps, a setting of 90 gives (90 - 80) * 10 / 20 = 5. The
  // division rounds down, so 89 gives 4.
  const int64_t p = (v - row.realMin) * row.steps / span;
  return static_cast<int32_t>(std::clamp<int64_t>(p, 0, std::max(row.steps, 0)));
}

int CCommonConfig::Init() {
  // The sound stopped; the page held to the page count, and its background.
  if (game_) game_->StopAllSound();
  pageChangeRequest_ = 0;
  // The page may have been kept from an earlier visit, so it is bounded before it picks a
  // background. modePageMax_ must be at least 1, or the clamp bounds would be reversed.
  currentPage_ = std::clamp(currentPage_, 0, modePageMax_ - 1);
  LoadPageBackground();
  // The back button's picture and offset; the page variable.
  if (backButton_) {
    LoadButtonImage(backButton_, 0);
    SetBackButtonOffset();
  }
  // BeforeInit wrote the variable before the page was clamped; writing it again gives the script
  // the page really shown.
  WritePageVariable();
  // The pager on the current page.
  if (pageMode_ == 1 && upDownBack_) {
    // The count is given before the page, and the page is then read back so that the pager and
    // currentPage_ agree.
    upDownBack_->SetPageCount(modePageMax_);
    upDownBack_->SetPage(currentPage_);
    currentPage_ = std::clamp(upDownBack_->GetPage(), 0, modePageMax_ - 1);
    ReloadUpDownButtonPicture();
    if (pager_) {
      if (CCommonButton* up = pager_->UpButton()) up->printX = upPrintX_, up->printY = upPrintY_;
      if (CCommonButton* down = pager_->DownButton()) down->printX = downPrintX_, down->printY = downPrintY_;
    }
  }
  // Voice cut buttons.
  for (size_t k = 0; k < voiceButtons_.size(); ++k) {
    SVoiceButton& vb = voiceButtons_[k];
    if (!vb.button) continue;
    // Without the appear flag each button is active. With it, a button without a list needs the
    // system file flag of character k + 1, and a button with a list needs the flag of at least one
    // listed character.
    int32_t active = 1;
    if (voiceCheckAppearFlag_ && game_) {
      if (!vb.hasList) {
        active = Bit(game_->IsSystemFileFlag(static_cast<int32_t>(k) + 1));
      } else {
        active = 0;
        for (int32_t c : vb.characters) active = active || game_->IsSystemFileFlag(c);
      }
    }
    vb.button->active = active;
    // A true result selects state 1, which is voice on in SVoiceButton; SetVoiceState writes the
    // same numbered bit. An inactive button keeps its former state.
    if (active) vb.button->SetState(game_ && game_->IsSystemFlagOff(static_cast<int32_t>(k)) ? 1 : 0);
    vb.button->Init();
    if (charaVoiceVolumeFlag_ && vb.slider && game_) {
      // The slider counts from 0 while the setting may be negative: with a minimum of -15, a
      // stored 0 is position 15.
      vb.slider->value = game_->GetSystemParam(500 + static_cast<int32_t>(k)) - charaVoiceVolumeMin_;
      vb.slider->previousValue = -1;
      // A drag cut short by leaving the screen must not continue on the next visit.
      vb.slider->dragging = 0;
    }
  }
  // The groups and buttons reset.
  for (SGroup& g : groups_) {
    // Selection 0 is the fallback that remains when there is no game object to read the settings
    // from; otherwise the stored values replace it below.
    if (g.group) g.group->SetSelect(0);
  }
  for (SExpRadio& r : expRadios_) {
    if (r.group) r.group->SetSelect(0);
  }
  if (autoContinue_) autoContinue_->Init();
  for (SClick& c : clicks_) {
    if (c.button) c.button->Init();
  }
  for (SExpCheck& c : expChecks_) {
    if (c.button) c.button->Init();
  }
  // Rows.
  for (int32_t i = 0; i < kRowCount; ++i) {
    SRow& row = rows_[i];
    if (!row.exists) continue;
    // No image is loaded here, because LoadPagePictures runs once the controls have their states.
    if (row.switchButton && game_) SetSwitchState(i, Bit(game_->GetSystemParam(SwitchCode(i))), false);
    if (row.slider) {
      row.slider->value = RowPosition(i);
      row.slider->previousValue = -1;
      row.slider->dragging = 0;
    }
  }
  // The groups, the check button and the extra controls from the settings;
  // the script's lock word disables the locked extra controls.
  const int32_t lockWord = game_ ? game_->ScriptCommandState().secondAuto : 0;
  if (game_) {
    for (int32_t g = 0; g < kGroupCount; ++g) {
      if (groups_[g].group) groups_[g].group->SetSelect(game_->GetSystemParam(kGroupCodes[g]));
    }
    if (autoContinue_) {
      autoContinue_->SetState(Bit(game_->GetSystemParam(210)));
      autoContinue_->Init();
    }
    for (size_t k = 0; k < expRadios_.size(); ++k) {
      CCommonRadioButtonGroup* group = expRadios_[k].group;
      if (!group) continue;
      group->SetSelect(game_->GetSystemParam(300 + static_cast<int32_t>(k)));
      // The index test comes first, so the shift stays below 8 and cannot exceed the width of the
      // word.
      const int32_t locked = k < kLockedGroups && (lockWord >> k & 1) ? 1 : 0;
      for (int32_t m = 0; m < group->Count(); ++m) {
        // The lock is applied to each member in turn, and an unlocked member is enabled again in
        // case an earlier visit had disabled it.
        if (CCommonRadioButton* member = group->Member(m)) member->SetEnable(locked ? 0 : 1);
      }
    }
    for (size_t k = 0; k < expChecks_.size(); ++k) {
      CCommonCheckButton* check = expChecks_[k].button;
      if (!check) continue;
      check->SetState(Bit(game_->GetSystemParam(400 + static_cast<int32_t>(k))));
      const int32_t locked = k < kLockedGroups && (lockWord >> (k + 8) & 1) ? 1 : 0;
      check->SetEnable(locked ? 0 : 1);
      check->Init();
    }
  }
  // The voice buttons' substitute sounds.
  for (size_t k = 0; k < voiceButtons_.size(); ++k) ApplyVoiceChangeSounds(static_cast<int32_t>(k));
  // The page's pictures, no control holding the input, the page controls.
  LoadPagePictures();
  pressedLock_ = kNoLock;
  if (backButton_) backButton_->Init();
  if (pageMode_ == 1) {
    if (upDownBack_) upDownBack_->pressedPart = -1;
    if (pager_) pager_->Init();
  } else if (pageMode_ == 2 && tabGroup_) {
    LoadTabPictures();
    tabGroup_->SetSelect(currentPage_);
  }
  return 0;
}

// Copies one set of four sounds into each of the two state buttons. The script variable is read at
// the time of the call, so a later change of it needs another call.
void CCommonConfig::ApplyVoiceChangeSounds(int32_t k) {
  if (k < 0 || k >= VoiceButtonCount()) return;
  SVoiceButton& vb = voiceButtons_[static_cast<size_t>(k)];
  if (!vb.button) return;
  const bool substitute = vb.voiceChangeVar >= 0 && game_ && game_->GetVar(vb.voiceChangeVar) > 0;
  for (int32_t s = 0; s < 2; ++s) {
    CCommonButton* b = vb.button->Button(s);
    if (!b) continue;
    // The record is indexed by set and state: the on state (s = 1) starts at 4 with its own sounds
    // and at 8 + 4 = 12 with the substitutes.
    const int32_t* from = vb.sounds + (substitute ? 8 : 0) + 4 * s;
    b->clickSound = from[0];
    b->badSound = from[1];
    b->enterSound = from[2];
    b->exitSound = from[3];
  }
}

// --- state changes ------------------------------------------------------------------------------

void CCommonConfig::SetSwitchState(int32_t i, int32_t state, bool reload) {
  CCommonCheckButton* sw = rows_[i].switchButton;
  if (!sw) return;
  sw->SetState(state);
  // Pages share picture objects, so loading the image of a control on another page could overwrite
  // one in use on the current page.
  if (reload && OnPage(rows_[i].page)) LoadShownImage(sw);
  sw->Init();
}

// Unlike SetSwitchState, this also stores the new state in the game. The caller must pass a valid
// k, which is not checked here.
void CCommonConfig::SetVoiceState(int32_t k, int32_t state, bool reload) {
  SVoiceButton& vb = voiceButtons_[static_cast<size_t>(k)];
  if (!vb.button) return;
  if (game_) game_->SetSystemFlagBit(k, state);
  vb.button->SetState(state);
  if (reload && OnPage(voicePrintPage_)) LoadVoiceButtonPicture(k);
  vb.button->Init();
}

void CCommonConfig::WriteRowValue(int32_t i, int32_t p) {
  if (!game_) return;
  const SRow& row = rows_[i];
  switch (i) {
    case kRowWindowPercent:
      // Complement of the position, matching RowPosition: position 70 is stored as 30.
      game_->SetSystemParam(106, 100 - p);
      return;
    case kRowMessageSpeed:
    case kRowAutoSpeed:
    case kRowTotal:
      game_->SetSystemParam(kRowTable[i].code, p);
      return;
    default:
      break;
  }
  const int64_t steps = std::max(row.steps, 1);
  // The reverse mapping: with a range of 80 to 100 and 10 steps, position 5 gives 80 + 20 * 5 / 10
  // = 90. The product is formed in 64 bits, and the result is held to 0..100 even if the row's
  // range reaches further.
  const int64_t v = row.realMin + (int64_t{row.realMax} - row.realMin) * p / steps;
  game_->SetSystemParam(kRowTable[i].code, static_cast<int32_t>(std::clamp<int64_t>(v, 0, 100)));
}

// Position 0 plays the base sample, the end position plays base + n + 1, and the positions between
// are shared among n samples. Without divisions the base sample serves for all positions.
int32_t CCommonConfig::SampleFor(int32_t i, int32_t p) const {
  if (i < 0 || i >= kRowCount) return -1;
  const SRow& row = rows_[i];
  const int32_t base = row.sampleNumber;
  const int32_t n = row.sampleDivisions;
  const int32_t s = row.steps;
  if (n <= 0 || base == -1) return base;
  if (p >= s) return base + n + 1;
  if (p > 0) {
    // The width is rounded down and the quotient up. With base 4, n = 3 and 10 steps, w is 3:
    // positions 1-3 give 5, 4-6 give 6, 7-9 give 7, and 10 has already returned 8.
    const int32_t w = std::max(s / n, 1);
    // The limit n is needed when the steps do not divide evenly: with 10 steps and n = 4, w is 2
    // and position 9 would otherwise reach 5, the end sample's place.
    return base + std::min((p + w - 1) / w, n);
  }
  return base;
}

void CCommonConfig::PlaySample(int32_t i, int32_t p) {
  const int32_t k = SampleFor(i, p);
  if (k < 0 || k >= sampleCount_ || !sampleList_ || !game_) return;
  // Sample k is looked up at entry 2 * k, so the sample names stand at the even entries of the
  // list.
  const char* name = sampleList_->GetName(2 * k);
  if (!name || !name[0]) return;
  if (rows_[i].isVoice) {
    game_->PlaySystemSoundFile2(name, 0, voiceSameBufferFlag_);
    return;
  }
  // The voice row's sample heard as a sound effect follows the voice volume.
  const int32_t difference = i == kRowVoice ? game_->GetSystemParam(102) - game_->GetSystemParam(101) : 0;
  game_->PlaySystemSoundFile(name, difference);
}

// Records the wish without touching currentPage_ or any picture; the page counts from 0.
void CCommonConfig::RequestPage(int32_t page) {
  requestedPage_ = page;
  pageChangeRequest_ = 1;
}

// --- each frame ---------------------------------------------------------------------------------

// The back button, the pager or the tabs, stepped after the debug key and
// before the other controls. *leave is set with *result when the frame ends here.
void CCommonConfig::StepBackAndPages(int* leave, int32_t* result) {
  *leave = 0;
  *result = -1;
  const bool locked = pressedLock_ != kNoLock;
  if (pageMode_ == 1 && upDownBack_) {
    const ButtonResult word = upDownBack_->Calcu(input_);
    const int32_t item = DecodeButtonResult(word);
    // In pager mode one control reports both uses: item 0 is back, and item n from 1 up asks for
    // page n - 1.
    if (item == 0) {
      *leave = 1;
      *result = ExitConfig();
    } else if (item >= 1) {
      RequestPage(item - 1);
      *leave = 1;
    } else if (!locked && ButtonIs(word, kButtonPressed)) {
      // The press takes the lock and ends the frame, so no other control reacts to the same press.
      pressedLock_ = kBackPressedLock;
      *leave = 1;
    }
    return;
  }
  if (backButton_) {
    // Stepped with the real input even under the lock, since the button's own press took that lock
    // and the click completing it must still get through.
    const ButtonResult word = backButton_->Calcu(input_);
    if (DecodeButtonResult(word) >= 0) {
      *leave = 1;
      *result = ExitConfig();
      return;
    }
    if (!locked && ButtonIs(word, kButtonPressed)) {
      pressedLock_ = kBackPressedLock;
      *leave = 1;
      return;
    }
  }
  if (pageMode_ == 2 && tabGroup_) {
    // Under the lock the tabs are still stepped, but without input.
    const int32_t item = DecodeButtonResult(tabGroup_->Calcu(locked ? nullptr : input_));
    if (item >= 0) {
      RequestPage(item);
      *leave = 1;
    }
  }
}

int CCommonConfig::Calcu() {
  // The debug reset of the title-entry count.
  if (game_ && game_->DebugModeOn() && game_->CheckKey(kHomeKey) && game_->SystemFileObject()) {
    game_->SystemFileObject()->SetInt(CCommonSystemFile::kTitleVisitCounterOffset, 0);
  }
  // The back button, the pager or the tabs.
  int leave = 0;
  int32_t result = -1;
  StepBackAndPages(&leave, &result);
  if (leave) return result;
  const bool locked = pressedLock_ != kNoLock;
  // The lock is read after the back and page controls have run. Controls given a null input are
  // still stepped each frame but receive nothing to react to.
  CInputStatus* input = locked ? nullptr : input_;

  // Voice cut buttons.
  if (OnPage(voicePrintPage_)) {
    for (size_t n = 0; n < voiceButtons_.size(); ++n) {
      const int32_t k = static_cast<int32_t>(n);
      SVoiceButton& vb = voiceButtons_[n];
      if (!vb.button) continue;
      if (charaVoiceVolumeFlag_ && vb.slider && vb.button->active && !locked && mouse_) {
        // Calcu may end the drag, so the old flag is saved first; set before and clear after means
        // the handle was released in this frame.
        const int32_t wasDragging = vb.slider->dragging;
        const int32_t p = vb.slider->Calcu(mouse_);
        if (p != -1 && game_) {
          // A returned -1 means there is nothing to write. Otherwise the position is shifted back
          // by the minimum: with -15, position 20 is stored as 5.
          game_->SetSystemParam(500 + k, charaVoiceVolumeMin_ + p);
          if (wasDragging && !vb.slider->dragging) {
            // The release is heard as the click of the other state, at the shown state's volume type.
            const CCommonButton* other = vb.button->Button(1 - vb.button->state);
            const CCommonButton* shown = vb.button->CurrentButton();
            // Button sounds are numbered from 1 with 0 for none, while PlaySystemSound counts from
            // 0.
            if (other && other->clickSound > 0) game_->PlaySystemSound(other->clickSound - 1, shown ? shown->volumeType : 0);
          }
        }
      }
      if (locked) {
        if (vb.button->active && vb.button->CurrentButton()) vb.button->CurrentButton()->Calcu(nullptr);
        continue;
      }
      if (!vb.button->active) continue;
      const int32_t item = DecodeButtonResult2(vb.button->Calcu(input));
      if (item < 0) continue;
      // The item is the state that was clicked, so clicking state 0 turns the voice on and
      // clicking state 1 turns it off.
      SetVoiceState(k, item == 0 ? 1 : 0, true);
    }
  }

  // The fixed groups.
  for (int32_t g = 0; g < kGroupCount; ++g) {
    SGroup& group = groups_[g];
    if (!group.exists || !group.group || !OnPage(group.page)) continue;
    const int32_t item = DecodeButtonResult(group.group->Calcu(input));
    if (item < 0) continue;
    if (game_) {
      if (g == kGroupScreen) {
        // Item 0 is the windowed mode; other items go to full screen.
        if (item == 0) {
          game_->ChangeToWindow(0);
        } else {
          game_->ChangeToFullScreen(0);
        }
      }
      game_->SetSystemParam(kGroupCodes[g], item);
    }
    group.group->SetSelect(item);
    // The selection is changed first, because the images to load depend on which member is
    // selected.
    LoadModeButtonPictures(g);
  }

  // The check button.
  if (autoContinue_ && OnPage(autoContinuePage_)) {
    const int32_t item = DecodeButtonResult(autoContinue_->Calcu(input));
    if (item >= 0) {
      // The reported item is the state shown when clicked, so 0 becomes 1 and any other value
      // becomes 0.
      const int32_t state = 1 - Bit(item);
      if (game_) game_->SetSystemParam(210, state);
      autoContinue_->SetState(state);
      LoadShownImage(autoContinue_);
      autoContinue_->Init();
    }
  }

  // Extra radio groups.
  for (size_t k = 0; k < expRadios_.size(); ++k) {
    SExpRadio& r = expRadios_[k];
    if (!r.group || !OnPage(r.page)) continue;
    const int32_t item = DecodeButtonResult(r.group->Calcu(input));
    if (item < 0) continue;
    if (game_) game_->SetSystemParam(300 + static_cast<int32_t>(k), item);
    r.group->SetSelect(item);
    LoadExpRadioPictures(static_cast<int32_t>(k));
  }

  // Extra check buttons.
  for (size_t k = 0; k < expChecks_.size(); ++k) {
    SExpCheck& c = expChecks_[k];
    if (!c.button || !OnPage(c.page)) continue;
    const ButtonResult word = c.button->Calcu(input);
    // The button has been stepped above to keep it up to date, but its result is dropped while the
    // lock is held.
    if (locked) continue;
    const int32_t item = DecodeButtonResult(word);
    if (item < 0) continue;
    const int32_t state = 1 - Bit(item);
    if (game_) game_->SetSystemParam(400 + static_cast<int32_t>(k), state);
    c.button->SetState(state);
    LoadShownImage(c.button);
    c.button->Init();
  }

  // Click buttons.
  for (size_t n = 0; n < clicks_.size(); ++n) {
    SClick& c = clicks_[n];
    if (!c.button || !OnPage(c.page)) continue;
    const ButtonResult word = c.button->Calcu(input);
    if (locked) continue;
    if (DecodeButtonResult(word) < 0) continue;
    // The first button alone has an effect here; the others are just returned to their normal
    // look.
    if (n == 0) RestoreDefaults();
    c.button->Init();
    LoadButtonImage(c.button, 0);
  }

  // Sliders and switches (the lock does not hold them).
  for (int32_t i = 0; i < kRowCount; ++i) {
    SRow& row = rows_[i];
    if (!row.exists || !OnPage(row.page)) continue;
    const int32_t code = SwitchCode(i);
    // A row whose switch is off ignores its slider. A row without a switch code is open at all
    // times.
    const bool open = code < 0 || (game_ && game_->GetSystemParam(code) != 0);
    if (row.slider && open && mouse_) {
      const int32_t wasDragging = row.slider->dragging;
      const int32_t p = row.slider->Calcu(mouse_);
      if (p != -1) {
        WriteRowValue(i, p);
        // The setting follows the handle during the drag, but the sample waits for the release so
        // that it does not restart at each step.
        if (extSeFlag_ && wasDragging && !row.slider->dragging) PlaySample(i, p);
      }
    }
  }
  // Switches run after all the sliders, so a row switched on here has its slider open from the
  // next frame.
  for (int32_t i = 0; i < kRowCount; ++i) {
    SRow& row = rows_[i];
    if (!row.exists || !row.switchButton || !OnPage(row.page)) continue;
    const int32_t item = DecodeButtonResult3(row.switchButton->Calcu(input_));
    if (item < 0) continue;
    const int32_t state = 1 - Bit(item);
    if (game_) game_->SetSystemParam(SwitchCode(i), state);
    SetSwitchState(i, state, true);
    if (i == kRowSound && state == 1 && game_) {
      // The click was not heard while the sound was off.
      const CCommonButton* off = row.switchButton->Button(0);
      if (off && off->clickSound > 0) game_->PlaySystemSound(off->clickSound - 1, off->volumeType);
    }
  }

  // A click on the previewed window cycles its design.
  if (windowDesignCount_ > 1 && OnPage(windowPrintPage_) && mouse_ && mouse_->leftClicked && game_) {
    // Mouse coordinates relative to the preview's top left corner, which stands in for the real
    // window's printX and printY.
    const int32_t x = mouse_->x - windowPrintX_;
    const int32_t y = mouse_->y - windowPrintY_;
    if (CCommonMessageWindow* window = game_->GetMessageWindow()) {
      bool hit = x >= 0 && x < window->sizeX && y >= 0 && y < window->sizeY;
      if (!hit && window->nameWindowFlag) {
        // The name window keeps its distance from the main window in the preview. With printX 100
        // and namePrintX 120, a click at x = 30 lies at 100 + 30 - 120 = 10 inside it.
        const int64_t nx = int64_t{window->printX} + x - window->namePrintX;
        const int64_t ny = int64_t{window->printY} + y - window->namePrintY;
        hit = nx >= 0 && nx < window->nameSizeX && ny >= 0 && ny < window->nameSizeY;
      }
      if (hit) {
        // The stored design may lie outside the configured count, so it is bounded before
        // stepping. With 3 designs the order is 0, 1, 2, 0.
        const int32_t design = std::clamp(window->configDesign, 0, windowDesignCount_ - 1);
        game_->SetMessageWindowSetting((design + 1) % windowDesignCount_);
        RequestFullRedraw();
      }
    }
  }
  return -1;
}

// --- defaults -------------------------------------------------------------------------------------

void CCommonConfig::RestoreDefaults() {
  if (!game_) return;
  // Moves the handle alone, so each use is paired with a write of the setting. A missing row is
  // skipped here, yet its setting is still restored.
  const auto setPosition = [this](int32_t i, int32_t p) {
    if (rows_[i].exists && rows_[i].slider) rows_[i].slider->value = p;
  };
  // The window transparency, the window design and the total volume.
  if (initWindowPercent_ != -1) {
    // The default is given as a slider position: 30 puts the handle at 30 and stores 70.
    game_->SetSystemParam(106, 100 - initWindowPercent_);
    setPosition(kRowWindowPercent, initWindowPercent_);
  }
  if (initWindowNumber_ != -1) game_->SetMessageWindowSetting(initWindowNumber_);
  if (initTotalVolume_ != -1) {
    game_->SetSystemParam(108, initTotalVolume_);
    setPosition(kRowTotal, initTotalVolume_);
  }
  // Volumes as percents of each row's range.
  for (int32_t i = kRowMusic; i <= kRowSoundVoice; ++i) {
    const SRow& row = rows_[i];
    if (row.initVolume == -1) continue;
    // With a range of 80 to 100 and 10 steps, a default of 50 stores 90 and puts the handle at 5.
    const int64_t v = row.realMin + (int64_t{row.realMax} - row.realMin) * row.initVolume / 100;
    game_->SetSystemParam(kRowTable[i].code, static_cast<int32_t>(std::clamp<int64_t>(v, 0, 100)));
    setPosition(i, static_cast<int32_t>(int64_t{row.steps} * row.initVolume / 100));
  }
  // Switches; an unchanged music or total switch is not written again, so
  // the music playing goes on.
  for (int32_t i = 0; i < kRowCount; ++i) {
    const int32_t code = SwitchCode(i);
    const int32_t v = rows_[i].initSwitch;
    if (code < 0 || v == -1) continue;
    if ((code != 200 && code != 208) || game_->GetSystemParam(code) != v) game_->SetSystemParam(code, v);
    if (rows_[i].exists) SetSwitchState(i, Bit(v), true);
  }
  // The message and auto speeds and the skip mode.
  if (initMessageSpeed_ != -1) {
    game_->SetSystemParam(105, initMessageSpeed_);
    setPosition(kRowMessageSpeed, initMessageSpeed_);
  }
  if (initAutoSpeed_ != -1) {
    game_->SetSystemParam(107, initAutoSpeed_);
    setPosition(kRowAutoSpeed, initAutoSpeed_);
  }
  if (initSkipMode_ != -1) {
    game_->SetSystemParam(2, initSkipMode_);
    if (groups_[kGroupSkip].group) {
      groups_[kGroupSkip].group->SetSelect(initSkipMode_);
      if (OnPage(groups_[kGroupSkip].page)) LoadModeButtonPictures(kGroupSkip);
    }
  }
  // The character voices.
  if (charaVoiceVolumeFlag_) {
    for (size_t k = 0; k < voiceButtons_.size(); ++k) {
      SVoiceButton& vb = voiceButtons_[k];
      if (initCharaVoiceVolume_ != -1) {
        if (vb.slider) vb.slider->value = initCharaVoiceVolume_;
        // This default is also a slider position from 0: with a minimum of -15, a value of 15
        // stores 0.
        game_->SetSystemParam(500 + static_cast<int32_t>(k), charaVoiceVolumeMin_ + initCharaVoiceVolume_);
      }
      // The key states voice off, so its sense is reversed: 0 gives state 1, and any other value
      // gives state 0.
      if (initCharaVoiceOff_ != -1) SetVoiceState(static_cast<int32_t>(k), initCharaVoiceOff_ == 0 ? 1 : 0, true);
    }
  }
  // The animation switch of extra group 1.
  if (initAnimeSwitch_ != -1 && !expRadios_.empty() && expRadios_[0].group) {
    game_->SetSystemParam(300, initAnimeSwitch_);
    // The effect library has its own stop value, which is set along with setting 300 so that the
    // two agree.
    AnimeSettings().stop = initAnimeSwitch_;
    expRadios_[0].group->SetSelect(initAnimeSwitch_);
    if (OnPage(expRadios_[0].page)) LoadExpRadioPictures(0);
  }
}

}  // namespace tsumugi
