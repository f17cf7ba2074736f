/*
 * Keeps a set of two-state members in which selecting one unselects the rest. The constructor
 * chains the members, each taking template and default position from the state 1 settings of the
 * one before. Calcu feeds input only to members that are not selected, and pressed narrows that to
 * a single member once one is pressed. A decision closes the group to input, and SetSelect both
 * shows the new choice and opens it again.
 */
#include "ui/CCommonRadioButtonGroup.h"

#include <cstdio>
#include <new>

#include "ui/CButtonSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonRadioButton.h"

namespace tsumugi {
namespace {

// The button a member shows now, null when it is inactive or shows nothing.
CCommonButton* ShownButton(const CCommonRadioButton* member) {
  // Checks the same conditions as the member's own Calcu, so a button found here is the one that
  // call would step.
  if (!member || !member->active) return nullptr;
  const int32_t s = member->state;
  if (s < 0 || s >= CCommonMultiStateButton::kCount || !member->shown[s]) return nullptr;
  return member->buttons[s];
}

}  // namespace

CCommonRadioButtonGroup::CCommonRadioButtonGroup(const CNameList* list, const char* prefix, CPicture* back,
                                                 int32_t n)
    : setupList(list), count(n > 0 ? n : 0) {
  members.reserve(static_cast<size_t>(count));
  for (int32_t k = 1; k <= count; ++k) {
    char name[CButtonSetup::kNameSize];
    std::snprintf(name, sizeof name, "%s%dButton", prefix ? prefix : "", k);
    // A failed allocation is stored as null, so back() always stands for member k - 1; after a
    // null one there is neither template nor position.
    const CCommonRadioButton* before = k > 1 ? members.back() : nullptr;
    // With the previous member at x 10 and 40 wide, this one defaults to x 50 on the same y.
    const CButtonSetup* previous = before ? before->Setup(1) : nullptr;
    int32_t position[2] = {};
    const int32_t* at = nullptr;
    if (previous) {
      // An unplaced member stands to the right of the one before.
      position[0] = previous->printX + previous->sizeX;
      position[1] = previous->printY;
      at = position;
    }
    members.push_back(new (std::nothrow) CCommonRadioButton(list, back, name, at, previous, 1));
  }
  selected = 0;
  // With selected also 0, no member passes the input test in Calcu: member 0 is selected and the
  // others are not the pressed one.
  pressed = 0;
}

CCommonRadioButtonGroup::~CCommonRadioButtonGroup() { Release(); }

void CCommonRadioButtonGroup::Release() {
  for (CCommonRadioButton* member : members) {
    if (!member) continue;
    // Does nothing for a radio member; the delete below frees its buttons and settings.
    member->Release();
    delete member;
  }
  members.clear();
  count = 0;
}

void CCommonRadioButtonGroup::SetSelect(int32_t n) {
  selected = n;
  for (int32_t i = 0; i < Count(); ++i) {
    CCommonRadioButton* member = members[static_cast<size_t>(i)];
    if (!member) continue;
    // Has to come before Init, which resets only the button shown at that moment. An n that
    // matches no member leaves all of them unselected.
    member->SetState(i == n ? 1 : 0);
    member->Init();
  }
  pressed = -1;
}

ButtonResult CCommonRadioButtonGroup::Calcu(CInputStatus* input) {
  ButtonResult result = kButtonNothing;
  int best = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    CCommonRadioButton* member = members[static_cast<size_t>(i)];
    CCommonButton* button = ShownButton(member);
    if (!button) continue;
    const bool takesInput = i != selected && (pressed == -1 || pressed == i);
    if (!takesInput) {
      // Steps the button so its countdown keeps running, and drops its word.
      button->Calcu(nullptr);
      continue;
    }
    const ButtonResult word = member->Calcu(input);
    if (word == kButtonNothing) continue;
    if (ButtonIs(word, kButtonDecided)) {
      result = ButtonWithItem(word, i);
      best = 5;
      // Setting both shuts out every member, later ones in this same pass included. The member
      // still shows state 0 until SetSelect.
      selected = i;
      pressed = i;
      continue;
    }
    // Decided ranks 5, pressed 3 and other words 1. On a tie the earlier member's word stays, and
    // a press at member 2 replaces a hover word from member 0. Only a decided word gets the member
    // index; an id in a pressed word is still the member's state.
    const int priority = ButtonIs(word, kButtonPressed) ? 3 : 1;
    if (ButtonIs(word, kButtonPressed)) pressed = i;
    if (priority > best) {
      result = word;
      best = priority;
    }
  }
  return result;
}

void CCommonRadioButtonGroup::Print() {
  for (CCommonRadioButton* member : members) {
    // Drawing also advances the button's animation, so a second call in one frame would speed it
    // up.
    if (CCommonButton* button = ShownButton(member)) button->Print();
  }
}

void CCommonRadioButtonGroup::SetPicture(CPicture* picture, int32_t member, int32_t state) {
  for (int32_t i = 0; i < Count(); ++i) {
    if (member != -1 && member != i) continue;
    CCommonRadioButton* m = members[static_cast<size_t>(i)];
    if (!m) continue;
    for (int32_t s = 0; s < CCommonMultiStateButton::kCount; ++s) {
      if (state != -1 && state != s) continue;
      // The hidden state's button can get its sheet here too, before it is ever shown.
      if (m->buttons[s]) m->buttons[s]->picture = picture;
    }
  }
}

void CCommonRadioButtonGroup::ResetOn() {
  for (CCommonRadioButton* member : members) {
    if (CCommonButton* button = ShownButton(member)) {
      // Clears the counters of all display states, not just the current one, and leaves the
      // display state itself alone.
      for (int32_t& counter : button->animeCounter) counter = 0;
    }
  }
}

}  // namespace tsumugi
