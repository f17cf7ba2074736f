// An on/off box: a two-state control whose state 0 is off and state 1 on. Its
// decided word carries the current state; the owner then switches it with
// SetState and Init. Its release does nothing; the destructor frees its parts.
#pragma once

#include "ui/CCommonMultiStateButton.h"

namespace tsumugi {

class CCommonCheckButton : public CCommonMultiStateButton {
 public:
  using CCommonMultiStateButton::CCommonMultiStateButton;
  ~CCommonCheckButton() override;
  void Release() override;
};

}  // namespace tsumugi
