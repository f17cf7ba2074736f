// A screen's back button and page buttons stepped as one part: one word per
// frame, id 0 for back and id page + 1 when a page has just been chosen. The
// part owns neither the button nor the pager.
#pragma once

#include <cstdint>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CCommonButton;
class CInputStatus;
class CUpDownPager;

class CCommonUpdownBack {
 public:
  CCommonUpdownBack() = default;
  CCommonUpdownBack(CCommonButton* back, CUpDownPager* pagerPart) : backButton(back), pager(pagerPart) {}
  virtual ~CCommonUpdownBack();
  // Does nothing: the parts belong to the mode.
  virtual void Release();
  // The pager's page count becomes n; the page is then held inside it.
  virtual void SetPageCount(int32_t n);
  virtual int32_t GetPageCount();
  // The page becomes p, held inside the page count.
  virtual void SetPage(int32_t p);
  virtual int32_t GetPage();

  // The reset when the screen starts: nothing pressed, the back button and the
  // pager reset.
  void Init();
  ButtonResult Calcu(CInputStatus* input);
  // Restarts the animations of the three buttons.
  void ResetOn();

  CCommonButton* backButton = nullptr;  // may be null
  CUpDownPager* pager = nullptr;        // may be null
  int32_t pressedPart = -1;             // -1 none, 0 back, 1 up, 2 down
};

}  // namespace tsumugi
