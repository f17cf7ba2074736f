// The page-up and page-down buttons of a screen that shows a list a page at a
// time, with the page they select. A wheel step up or down also triggers them.
// Up is hidden on the first page, down on the last, both with one page or
// fewer; a hidden button neither reacts nor is drawn. A decided page button
// turns the page and reports the new page in bits 0-6.
#pragma once

#include <cstdint>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CButtonSetup;
class CCommonButton;
class CInputStatus;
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
  // list (which stays the caller's); the down setup takes the up setup as its
  // template. Page 0 of 2. 0 when a button cannot be made (nothing is left built).
  int Create(const char* upName, const char* downName, const CNameList* setupList, CPicture* backPicture);
  // Unlocks, holds the page inside the page count and resets both buttons.
  void Init();
  ButtonResult Calcu(CInputStatus* input);
  // Draws every shown button.
  void Print();
  // Button 0 lowers, button 1 raises the page (held inside the count); unlocks
  // and resets both buttons.
  void MovePage(int32_t index);
  // Both buttons answer clicks only: no accelerator keys, no wheel.
  void ClearKeys();
  // Frees both buttons and their settings.
  void Release();
  // The page held inside 0 .. page count - 1.
  void ClampPage();
  // The shown flags for the current page.
  void UpdateShown();

  CCommonButton* UpButton() const { return buttons[kUp]; }
  CCommonButton* DownButton() const { return buttons[kDown]; }

  CButtonSetup* settings[2] = {};  // owned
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
