#include "ui/CCommonUpdownBack.h"

#include "ui/CCommonButton.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {

CCommonUpdownBack::~CCommonUpdownBack() = default;

void CCommonUpdownBack::Release() {}

void CCommonUpdownBack::SetPageCount(int32_t n) {
  if (!pager) return;
  pager->pageCount = n;
  pager->ClampPage();
}

int32_t CCommonUpdownBack::GetPageCount() { return pager ? pager->pageCount : 0; }

void CCommonUpdownBack::SetPage(int32_t p) {
  if (!pager) return;
  pager->page = p;
  pager->ClampPage();
}

int32_t CCommonUpdownBack::GetPage() { return pager ? pager->page : 0; }

void CCommonUpdownBack::Init() {
  pressedPart = -1;
  if (backButton) backButton->Init();
  if (pager) pager->Init();
}

ButtonResult CCommonUpdownBack::Calcu(CInputStatus* input) {
  // The back button, with the input unless a page button holds the part.
  ButtonResult backWord = kButtonNothing;
  if (backButton) {
    if (pressedPart == -1 || pressedPart == 0) {
      backWord = backButton->Calcu(input);
    } else {
      backButton->Calcu(nullptr);
    }
  }
  if (ButtonIs(backWord, kButtonDecided)) return ButtonWithItem(backWord, 0);
  if (ButtonIs(backWord, kButtonPressed)) pressedPart = 0;
  const bool pagerRuns = pager && pager->active;
  if (pressedPart == -1) {
    // Nothing pressed: the pager's pressed and decided words come through;
    // its hover and sound words give way to the back button's word.
    const ButtonResult pageWord = pagerRuns ? pager->Calcu(input) : kButtonNothing;
    if (ButtonIs(pageWord, kButtonDecided)) {
      pressedPart = -1;
      return ButtonWithItem(pageWord, pager->page + 1);
    }
    if (ButtonIs(pageWord, kButtonPressed)) {
      pressedPart = pager->pressedIndex == CUpDownPager::kUp ? 1 : 2;
      return pageWord;
    }
    return backWord;
  }
  if (pressedPart == 1 || pressedPart == 2) {
    // A page button holds the part.
    const ButtonResult pageWord = pagerRuns ? pager->Calcu(input) : kButtonNothing;
    if (ButtonIs(pageWord, kButtonDecided)) {
      pressedPart = -1;
      return ButtonWithItem(pageWord, pager->page + 1);
    }
    return pageWord;
  }
  // The back button holds the part, also after its decision, until the
  // owner resets the trio.
  if (pagerRuns) pager->Calcu(nullptr);
  return backWord;
}

void CCommonUpdownBack::ResetOn() {
  if (pager) {
    for (CCommonButton* button : pager->buttons) {
      if (!button) continue;
      for (int32_t& counter : button->animeCounter) counter = 0;
    }
  }
  if (backButton) {
    for (int32_t& counter : backButton->animeCounter) counter = 0;
  }
}

}  // namespace tsumugi
