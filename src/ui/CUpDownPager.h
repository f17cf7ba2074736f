// The page-up and page-down buttons of a screen (a wheel step up or down also
// triggers them), with the page they select. Paging, stepping and drawing land
// with the interface parts; Create and Release build and free the two buttons.
#pragma once

#include <cstdint>

namespace tsumugi {

class CCommonButton;
class CNameList;
class CPicture;

class CUpDownPager {
 public:
  static constexpr int32_t kUp = 0;
  static constexpr int32_t kDown = 1;

  CUpDownPager() = default;
  ~CUpDownPager();
  CUpDownPager(const CUpDownPager&) = delete;
  CUpDownPager& operator=(const CUpDownPager&) = delete;

  // Builds the two buttons from the setups named upName and downName in the
  // list (which stays the caller's); the up button also answers the wheel
  // turned up, the down button the wheel turned down. 0 when a button cannot
  // be made (nothing is left built).
  int Create(const char* upName, const char* downName, const CNameList* setupList, CPicture* backPicture);
  // Frees both buttons and their settings.
  void Release();

  CCommonButton* UpButton() const { return buttons[kUp]; }
  CCommonButton* DownButton() const { return buttons[kDown]; }

  CCommonButton* buttons[2] = {};  // owned: up (previous page), down (next page)
  int32_t locked = 0;
  int32_t pressedIndex = -1;
  int32_t page = 0;
  int32_t pageCount = 2;
  int32_t buttonCount = 2;
  int32_t active = 1;
  int32_t upShown = 1;
  int32_t downShown = 1;
};

}  // namespace tsumugi
