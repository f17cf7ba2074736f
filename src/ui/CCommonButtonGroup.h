// A row of picture buttons stepped as one part: one result word per frame. The
// first member that is pressed (or decided) locks the group until Init, and
// only that member gets input afterwards; its pressed and decided words carry
// the member's index in bits 0-6. Hover and sound words of the members pass
// unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CButtonSetup;
class CCommonButton;
class CInputStatus;
class CNameList;
class CPicture;

class CCommonButtonGroup {
 public:
  // An empty group; the owner fills buttons (and settings) itself.
  CCommonButtonGroup() = default;
  // n members read from setupList: member i is named names[i] when a list of
  // names is given, else prefix followed by i + 1 ("object1", ...), else
  // "button%d"; each reads its settings with the previous member's as template.
  CCommonButtonGroup(const CNameList* setupList, int32_t n, CPicture* backPicture = nullptr,
                     const char* prefix = nullptr, const char* const* names = nullptr);
  virtual ~CCommonButtonGroup();
  CCommonButtonGroup(const CCommonButtonGroup&) = delete;
  CCommonButtonGroup& operator=(const CCommonButtonGroup&) = delete;

  // Frees every member's settings and every member.
  virtual void Release();
  // Unlocks and resets every member.
  virtual void Init();
  // -1 while the group is disabled, else Calcu.
  virtual ButtonResult CalcuIfEnabled(CInputStatus* input);
  virtual ButtonResult Calcu(CInputStatus* input);
  // Draws every member that exists and has a sheet, in member order.
  virtual void Print();

  int32_t Count() const { return static_cast<int32_t>(buttons.size()); }
  CCommonButton* Button(int32_t i) const {
    return i >= 0 && i < Count() ? buttons[static_cast<size_t>(i)] : nullptr;
  }

  std::vector<CButtonSetup*> settings;  // owned, one per member (may be shorter or null)
  std::vector<CCommonButton*> buttons;  // owned
  int32_t enabled = 1;
  int32_t locked = 0;
  int32_t pressedIndex = -1;
};

}  // namespace tsumugi
