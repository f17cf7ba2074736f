#include "ui/CCommonButtonGroup.h"

#include "ui/CCommonButton.h"

namespace tsumugi {

CCommonButtonGroup::~CCommonButtonGroup() { Release(); }

void CCommonButtonGroup::Release() {
  for (CCommonButton* button : buttons) {
    if (!button) continue;
    button->Release();
    delete button;
  }
  buttons.clear();
  locked = 0;
  pressedIndex = -1;
}

ButtonResult CCommonButtonGroup::Calcu(CInputStatus*) { return kButtonNothing; }

ButtonResult CCommonButtonGroup::CalcuIfEnabled(CInputStatus* input) {
  return enabled ? Calcu(input) : kButtonNothing;
}

void CCommonButtonGroup::Print() {}

}  // namespace tsumugi
