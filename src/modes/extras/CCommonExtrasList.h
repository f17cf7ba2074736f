// What the voice library (mode 44) and the glossary (mode 43) share: a fixed
// list of entries shown a page at a time with the base's page buttons and back
// button, and a row of tab buttons (a radio group drawing from the shared
// pictures 3 + i) when there is more than one tab. The screen says what the
// entries are; this base steps and draws the buttons and finds the entry under
// the pointer.
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonRadioButtonGroup;
class CMessagePrinter;

class CCommonExtrasList : public CCommonGeneral {
 public:
  static constexpr int32_t kFirstTabPicture = 3;

  explicit CCommonExtrasList(CGameCallBack* game);
  ~CCommonExtrasList() override;
  void End() override;
  int PrintAll() override;

  int32_t Page() const { return page_; }
  int32_t PageCount() const { return pageCount_; }
  int32_t Hover() const { return hover_; }
  CCommonRadioButtonGroup* Tabs() const { return tabs_; }

 protected:
  // The tab row named prefix ("%s%dButton" members) with count members, made
  // only for more than one; member i draws from shared picture 3 + i.
  void CreateTabs(const char* prefix, int32_t count);
  // The tab j selected, every member's current sheet loaded again, j selected again.
  void SelectTab(int32_t j);
  // Each member's sheet of its current state loaded into its shared picture,
  // then the page buttons' and the back button's sheets.
  void ReloadPictures();
  // Pages of entries at perPage a page: (entries + perPage - 1) / perPage.
  static int32_t PagesOf(int32_t entries, int32_t perPage);
  // Nothing pressed, the back button and the page buttons reset, showing the
  // page count and the page.
  void ResetPageButtons();
  // The back and page buttons' step: 0 for back, 1 when a page button turned
  // the page (held to the pages, the buttons reset), -1 for nothing.
  int StepPageButtons();
  // The tab row's step: the decided member below count, else -1.
  int32_t StepTabs(int32_t count);
  // The entry of the page under the pointer, entries counted over all pages.
  void FindHover(int32_t entries, int32_t perPage);
  // The tab row, the page buttons and the back button.
  void PrintButtons();

  CMessagePrinter* printer_ = nullptr;  // the game's
  CCommonRadioButtonGroup* tabs_ = nullptr;  // owned
  int32_t page_ = 0;
  int32_t pageCount_ = 1;
  int32_t hover_ = -1;
};

}  // namespace tsumugi
