// A screen's back button and page buttons stepped as one part. The mode base
// fills the three fields and frees the part through its destructor; the part
// owns neither the button nor the pager.
#pragma once

#include <cstdint>

namespace tsumugi {

class CCommonButton;
class CUpDownPager;

class CCommonUpdownBack {
 public:
  CCommonUpdownBack() = default;
  virtual ~CCommonUpdownBack();
  // Does nothing: the parts belong to the mode.
  virtual void Release();

  CCommonButton* backButton = nullptr;  // may be null
  CUpDownPager* pager = nullptr;        // may be null
  int32_t pressedPart = -1;             // -1 none, 0 back, 1 up, 2 down
};

}  // namespace tsumugi
