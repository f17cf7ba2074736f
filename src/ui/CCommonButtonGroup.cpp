/*
 * Builds a row of picture buttons from a setup list and steps them as one control. The constructor
 * chains the settings, so a member starts from the last loaded one before it. Calcu steps the
 * members in index order and folds their words into one, with locked and pressedIndex carrying a
 * press over to the next frames. Calcu never clears the lock, so the owner has to call Init before
 * the row can take another press.
 */
#include "ui/CCommonButtonGroup.h"

#include <cstdio>
#include <new>

#include "ui/CButtonSetup.h"
#include "ui/CCommonButton.h"

namespace tsumugi {

CCommonButtonGroup::CCommonButtonGroup(const CNameList* list, int32_t n, CPicture* back, const char* prefix,
                                       const char* const* names) {
  const int32_t count = n > 0 ? n : 0;
  buttons.reserve(static_cast<size_t>(count));
  settings.reserve(static_cast<size_t>(count));
  CButtonSetup* previous = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    CCommonButton* button = new (std::nothrow) CCommonButton;
    CButtonSetup* setup = new (std::nothrow) CButtonSetup;
    // Both go in even when an allocation failed, so buttons[i] and settings[i] stay paired and
    // either may be null.
    buttons.push_back(button);
    settings.push_back(setup);
    if (!button || !setup) continue;
    char name[CButtonSetup::kNameSize];
    if (names && names[i]) {
      std::snprintf(name, sizeof name, "%s", names[i]);
    } else if (prefix) {
      std::snprintf(name, sizeof name, "%s%d", prefix, i + 1);
    } else {
      std::snprintf(name, sizeof name, "button%d", i + 1);
    }
    setup->Load(list, name, previous, nullptr, 0);
    setup->CopyTo(button);
    if (back) button->backPicture = back;
    button->setupList = list;
    // A member skipped above leaves this alone, so the next one still gets a loaded template.
    previous = setup;
  }
}

CCommonButtonGroup::~CCommonButtonGroup() { Release(); }

// The lists end up empty, so the destructor's call after an explicit one finds nothing to free.
void CCommonButtonGroup::Release() {
  for (CButtonSetup* setup : settings) {
    if (!setup) continue;
    setup->Release();
    delete setup;
  }
  settings.clear();
  for (CCommonButton* button : buttons) {
    if (!button) continue;
    button->Release();
    delete button;
  }
  buttons.clear();
  locked = 0;
  pressedIndex = -1;
}

void CCommonButtonGroup::Init() {
  locked = 0;
  pressedIndex = -1;
  for (CCommonButton* button : buttons) {
    if (button) button->Init();
  }
}

ButtonResult CCommonButtonGroup::CalcuIfEnabled(CInputStatus* input) {
  // While disabled no member is stepped, so their ignore countdowns stand still too.
  return enabled ? Calcu(input) : kButtonNothing;
}

ButtonResult CCommonButtonGroup::Calcu(CInputStatus* input) {
  const int32_t n = Count();
  if (locked) {
    ButtonResult result = kButtonNothing;
    for (int32_t i = 0; i < n; ++i) {
      CCommonButton* button = buttons[static_cast<size_t>(i)];
      if (!button) continue;
      // With pressedIndex at -1 no member matches, and the whole row steps without input.
      if (i != pressedIndex) {
        button->Calcu(nullptr);
        continue;
      }
      const ButtonResult word = button->Calcu(input);
      result = ButtonIs(word, kButtonDecided) ? ButtonWithItem(word, i) : word;
    }
    return result;
  }
  ButtonResult result = kButtonNothing;
  for (int32_t i = 0; i < n; ++i) {
    CCommonButton* button = buttons[static_cast<size_t>(i)];
    if (!button) continue;
    // If member 1 of 3 is pressed, member 0 has already had this frame's input, but member 2 steps
    // with null.
    if (locked) {
      button->Calcu(nullptr);
      continue;
    }
    const ButtonResult word = button->Calcu(input);
    if (word == kButtonNothing) continue;
    // A later word replaces an earlier one, until a press stops further members from getting here.
    result = word;
    if (ButtonIs(word, kButtonPressed) || ButtonIs(word, kButtonDecided)) {
      result = ButtonWithItem(word, i);
      pressedIndex = i;
      locked = 1;
    }
  }
  return result;
}

void CCommonButtonGroup::Print() {
  for (CCommonButton* button : buttons) {
    // The button's own Print does not look at exists, so the test has to be made here.
    if (button && button->exists && button->picture) button->Print();
  }
}

}  // namespace tsumugi
