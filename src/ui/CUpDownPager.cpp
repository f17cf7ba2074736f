#include "ui/CUpDownPager.h"

#include <new>

#include "ui/CCommonButton.h"

namespace tsumugi {

CUpDownPager::~CUpDownPager() { Release(); }

int CUpDownPager::Create(const char* upName, const char* downName, const CNameList* list, CPicture* back) {
  Release();
  buttons[kUp] = new (std::nothrow) CCommonButton(list, upName, back);
  buttons[kDown] = new (std::nothrow) CCommonButton(list, downName, back);
  if (!buttons[kUp] || !buttons[kDown]) {
    Release();
    return 0;
  }
  buttons[kUp]->wheelUpFlag = 1;
  buttons[kDown]->wheelDownFlag = 1;
  page = 0;
  pageCount = 2;
  active = 1;
  return 1;
}

void CUpDownPager::Release() {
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
