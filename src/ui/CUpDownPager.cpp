/*
 * Pairs two buttons with a page number and lets them turn it. A press locks the pager onto one
 * button, and later Calcu calls give the input to that button alone until it decides; MovePage
 * then changes the page, unlocks and resets both buttons. The shown flags are derived from page
 * and pageCount, so Calcu and Print refresh them before use. Create has to succeed before the
 * buttons can react.
 */
#include "ui/CUpDownPager.h"

#include <new>

#include "ui/CButtonSetup.h"
#include "ui/CCommonButton.h"

namespace tsumugi {

CUpDownPager::~CUpDownPager() { Release(); }

int CUpDownPager::Create(const char* upName, const char* downName, const CNameList* list, CPicture* back) {
  // Frees an earlier pair, so Create can be called again without leaking it.
  Release();
  for (int i = 0; i < 2; ++i) {
    buttons[i] = new (std::nothrow) CCommonButton;
    settings[i] = new (std::nothrow) CButtonSetup;
  }
  if (!buttons[kUp] || !buttons[kDown] || !settings[kUp] || !settings[kDown]) {
    Release();
    return 0;
  }
  active = 1;
  // Up has to be loaded first, since the down setup takes its missing values from it.
  settings[kUp]->Load(list, upName, nullptr, nullptr, 0);
  // An unplaced down button stands one size right of and below the up button.
  settings[kDown]->Load(list, downName, settings[kUp], nullptr, 0);
  for (int i = 0; i < 2; ++i) {
    settings[i]->CopyTo(buttons[i]);
    buttons[i]->setupList = list;
    if (back) buttons[i]->backPicture = back;
  }
  buttons[kUp]->wheelUpFlag = 1;
  buttons[kDown]->wheelDownFlag = 1;
  buttons[kUp]->wheelReverseFlag = settings[kUp]->wheelReverseFlag;
  buttons[kDown]->wheelReverseFlag = settings[kDown]->wheelReverseFlag;
  page = 0;
  pageCount = 2;
  locked = 0;
  pressedIndex = -1;
  return 1;
}

void CUpDownPager::ClampPage() {
  // The order matters for an empty list: with pageCount 0, page becomes -1 here and the next line
  // lifts it to 0.
  if (page >= pageCount) page = pageCount - 1;
  if (page < 0) page = 0;
}

void CUpDownPager::UpdateShown() {
  // With three pages, page 0 shows only down, page 1 shows both and page 2 only up.
  upShown = !(page == 0 || pageCount <= 1) ? 1 : 0;
  downShown = !(page >= pageCount - 1 || pageCount <= 1) ? 1 : 0;
}

void CUpDownPager::Init() {
  locked = 0;
  pressedIndex = -1;
  ClampPage();
  for (CCommonButton* button : buttons) {
    if (button) button->Init();
  }
}

void CUpDownPager::MovePage(int32_t index) {
  if (index == kUp) {
    --page;
  } else if (index == kDown) {
    ++page;
  }
  // An index that is neither button leaves the page number to the clamp alone, but still unlocks
  // and resets.
  ClampPage();
  locked = 0;
  for (CCommonButton* button : buttons) {
    if (button) button->Init();
  }
}

ButtonResult CUpDownPager::Calcu(CInputStatus* input) {
  if (locked) {
    const int32_t other = pressedIndex == kUp ? kDown : kUp;
    // The other button is stepped without input, so it cannot react while this one is held.
    if (buttons[other]) buttons[other]->Calcu(nullptr);
    CCommonButton* pressedButton = pressedIndex == kUp || pressedIndex == kDown ? buttons[pressedIndex] : nullptr;
    if (!pressedButton) return kButtonNothing;
    const ButtonResult word = pressedButton->Calcu(input);
    if (!ButtonIs(word, kButtonDecided)) return word;
    // The page turns before the word is built, so the item carries the new page, not the old one.
    MovePage(pressedIndex);
    return ButtonWithItem(word, page);
  }
  UpdateShown();
  ButtonResult result = kButtonNothing;
  for (int32_t i = 0; i < 2; ++i) {
    CCommonButton* button = buttons[i];
    const int32_t shownFlag = i == kUp ? upShown : downShown;
    if (!button || !button->exists || !shownFlag) continue;
    if (locked) {
      button->Calcu(nullptr);
      continue;
    }
    const ButtonResult word = button->Calcu(input);
    if (word == kButtonNothing) continue;
    if (ButtonIs(word, kButtonPressed)) {
      locked = 1;
      pressedIndex = i;
      // A pressed word carries the button index as its item, while a decided word carries the
      // page.
      result = ButtonWithItem(word, i);
    } else if (ButtonIs(word, kButtonDecided)) {
      locked = 1;
      pressedIndex = i;
      MovePage(i);
      result = ButtonWithItem(word, page);
    } else {
      result = word;
    }
  }
  return result;
}

void CUpDownPager::Print() {
  // Calcu may have turned the page after it set the flags, so they are worked out again.
  UpdateShown();
  if (buttons[kUp] && buttons[kUp]->exists && upShown) buttons[kUp]->Print();
  if (buttons[kDown] && buttons[kDown]->exists && downShown) buttons[kDown]->Print();
}

// Call this after Create, which switches the wheel flags on again.
void CUpDownPager::ClearKeys() {
  for (CCommonButton* button : buttons) {
    if (!button) continue;
    for (int32_t& key : button->accelKey) key = -1;
    button->wheelUpFlag = 0;
    button->wheelDownFlag = 0;
    button->wheelReverseFlag = 0;
  }
}

void CUpDownPager::Release() {
  // The references null each member after its delete, so a second call, as from the destructor,
  // finds nothing to free.
  for (CButtonSetup*& setup : settings) {
    if (!setup) continue;
    setup->Release();
    delete setup;
    setup = nullptr;
  }
  for (CCommonButton*& button : buttons) {
    if (!button) continue;
    button->Release();
    delete button;
    button = nullptr;
  }
  locked = 0;
  pressedIndex = -1;
}

}  // namespace tsumugi
