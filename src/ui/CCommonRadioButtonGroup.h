// n two-state buttons of which exactly one is selected. Member k (from 1) is
// read under prefix + k + "Button" (its states under that name + 1 and + 2);
// unplaced members line up to the right of each other. A decided member's
// index comes back in the word; the owner shows it with SetSelect, and until
// then no member gets input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CCommonRadioButton;
class CInputStatus;
class CNameList;
class CPicture;

class CCommonRadioButtonGroup {
 public:
  CCommonRadioButtonGroup(const CNameList* setupList, const char* prefix, CPicture* backPicture, int32_t n);
  virtual ~CCommonRadioButtonGroup();
  CCommonRadioButtonGroup(const CCommonRadioButtonGroup&) = delete;
  CCommonRadioButtonGroup& operator=(const CCommonRadioButtonGroup&) = delete;

  // Releases and deletes every member.
  virtual void Release();

  // Member n selected (state 1), the others unselected (state 0), each reset;
  // the group takes input again.
  void SetSelect(int32_t n);
  ButtonResult Calcu(CInputStatus* input);
  // Draws the current state's button of every active member.
  void Print();
  // Gives the sheet to the state buttons of one member (-1: every member), for
  // one state (-1: both).
  void SetPicture(CPicture* picture, int32_t member, int32_t state);
  // Restarts the animations of the current state's button of every active member.
  void ResetOn();

  int32_t Count() const { return static_cast<int32_t>(members.size()); }
  CCommonRadioButton* Member(int32_t i) const {
    return i >= 0 && i < Count() ? members[static_cast<size_t>(i)] : nullptr;
  }

  const CNameList* setupList = nullptr;  // not owned
  int32_t count = 0;
  int32_t selected = 0;
  int32_t pressed = 0;  // the member that holds the group, -1 none; 0 until SetSelect
  std::vector<CCommonRadioButton*> members;  // owned
};

}  // namespace tsumugi
