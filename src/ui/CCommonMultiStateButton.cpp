/*
 * Runs two picture buttons as one control, with state choosing which of them is stepped. The
 * constructor loads the settings of state 0 first, because state 1 takes them as template and
 * default position, then copies each set into its button. SetState only moves the shown flags;
 * Init then passes the enable flags on and resets the shown button. The check and radio controls
 * at the end share all of this and differ only in their Release.
 */
#include "ui/CCommonMultiStateButton.h"

#include <cstdio>
#include <new>

#include "ui/CButtonSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CCommonRadioButton.h"

namespace tsumugi {

CCommonMultiStateButton::CCommonMultiStateButton(const CNameList* list, CPicture* back, const char* prefix,
                                                 const int32_t* position, const CButtonSetup* previous,
                                                 int32_t reset)
    : setupList(list) {
  const char* base = prefix ? prefix : "button";
  for (int s = 0; s < kCount; ++s) {
    buttons[s] = new (std::nothrow) CCommonButton;
    settings[s] = new (std::nothrow) CButtonSetup;
  }
  char name[CButtonSetup::kNameSize];
  if (settings[0]) {
    // A base of "item" gives the names "item1" for state 0 and "item2" for state 1.
    std::snprintf(name, sizeof name, "%s%d", base, 1);
    settings[0]->Load(list, name, previous, nullptr, reset);
    if (position) settings[0]->ReadPrintPos(position[0], position[1]);
  }
  if (settings[1]) {
    std::snprintf(name, sizeof name, "%s%d", base, 2);
    settings[1]->Load(list, name, settings[0], nullptr, 0);
    // The second state stands where the first does unless its keys move it.
    if (settings[0]) settings[1]->ReadPrintPos(settings[0]->printX, settings[0]->printY);
  }
  for (int s = 0; s < kCount; ++s) {
    if (!buttons[s]) continue;
    if (settings[s]) settings[s]->CopyTo(buttons[s]);
    buttons[s]->setupList = list;
    if (back) buttons[s]->backPicture = back;
  }
  state = 0;
  shown[0] = 1;
  shown[1] = 0;
  stateEnabled[0] = stateEnabled[1] = 1;
  active = 1;
  enabled = 1;
}

// Calls FreeParts directly because the derived controls override Release with an empty body, yet
// their parts must still be freed here.
CCommonMultiStateButton::~CCommonMultiStateButton() { FreeParts(); }

void CCommonMultiStateButton::FreeParts() {
  for (int s = 0; s < kCount; ++s) {
    if (settings[s]) {
      settings[s]->Release();
      delete settings[s];
      // Nulling the pointers lets Release and the destructor both run without a double delete.
      settings[s] = nullptr;
    }
    if (buttons[s]) {
      buttons[s]->Release();
      delete buttons[s];
      buttons[s] = nullptr;
    }
  }
}

void CCommonMultiStateButton::Release() { FreeParts(); }

void CCommonMultiStateButton::SetState(int32_t s) {
  state = s;
  // An s outside 0 and 1 clears both flags, after which Calcu reports nothing.
  for (int i = 0; i < kCount; ++i) shown[i] = i == s ? 1 : 0;
}

void CCommonMultiStateButton::Init() {
  for (int s = 0; s < kCount; ++s) {
    if (!shown[s] || !buttons[s]) continue;
    // Must be set before the button's Init, which picks the disabled look from it. The hidden
    // button is skipped and keeps its old flag and counters.
    buttons[s]->enabled = enabled ? stateEnabled[s] : 0;
    buttons[s]->Init();
  }
}

ButtonResult CCommonMultiStateButton::Calcu(CInputStatus* input) {
  if (!active || state < 0 || state >= kCount || !shown[state] || !buttons[state]) return kButtonNothing;
  const ButtonResult word = buttons[state]->Calcu(input);
  // The id from the button's settings gives way to the state, so the owner reads 0 or 1.
  return ButtonHasItem(word) ? ButtonWithItem(word, state) : word;
}

void CCommonMultiStateButton::SetEnable(int32_t e) {
  enabled = e;
  for (int s = 0; s < kCount; ++s) {
    if (!buttons[s]) continue;
    // Reaches the hidden button as well, unlike Init. A state whose own flag is 0 stays disabled
    // even when e is 1.
    buttons[s]->enabled = e ? stateEnabled[s] : 0;
    if (!buttons[s]->enabled) buttons[s]->state = CCommonButton::kDisabledState;
  }
}

void CCommonMultiStateButton::SetPrintPos(int32_t x, int32_t y) {
  // Both buttons move together, overriding any separate position state 1 had; the settings keep
  // the loaded ones.
  for (CCommonButton* button : buttons) {
    if (!button) continue;
    button->printX = x;
    button->printY = y;
  }
}

CCommonCheckButton::~CCommonCheckButton() = default;
// The parts stay usable after this call and go only when the object is deleted.
void CCommonCheckButton::Release() {}

CCommonRadioButton::~CCommonRadioButton() = default;
void CCommonRadioButton::Release() {}

}  // namespace tsumugi
