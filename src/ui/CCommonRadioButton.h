// One member of a radio group: a two-state control whose state 0 is the
// unselected look and state 1 the selected one. Its release does nothing; the
// destructor frees its parts.
#pragma once

#include "ui/CCommonMultiStateButton.h"

namespace tsumugi {

class CCommonRadioButton : public CCommonMultiStateButton {
 public:
  using CCommonMultiStateButton::CCommonMultiStateButton;
  ~CCommonRadioButton() override;
  void Release() override;
};

}  // namespace tsumugi
