// A group of picture buttons stepped as one: one result word per frame, a
// decided member locking the group, the member's index in bits 0-6. The group's
// stepping and drawing land with the interface parts: for now Calcu reports
// nothing and Print draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CCommonButton;
class CInputStatus;

class CCommonButtonGroup {
 public:
  CCommonButtonGroup() = default;
  virtual ~CCommonButtonGroup();
  CCommonButtonGroup(const CCommonButtonGroup&) = delete;
  CCommonButtonGroup& operator=(const CCommonButtonGroup&) = delete;

  // Deletes the member buttons (after their Release).
  virtual void Release();

  ButtonResult Calcu(CInputStatus* input);
  // -1 while the group is disabled, else Calcu.
  ButtonResult CalcuIfEnabled(CInputStatus* input);
  void Print();

  std::vector<CCommonButton*> buttons;  // owned
  int32_t enabled = 1;
  int32_t locked = 0;
  int32_t pressedIndex = -1;
};

}  // namespace tsumugi
