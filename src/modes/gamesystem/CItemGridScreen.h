// The paged, tabbed grid of items the shop (mode 48) and the owned-items
// screen (mode 47) share: the tabs ("itemTypeNumber", each with its list of
// item kinds, as a radio group when there are two or more), the grid of cells
// ("itemBlockX" x "itemBlockY" from "itemPrintX", "itemPrintY"), one picture
// per cell of a page, the cursor (a picture or a translucent box, under or over
// the cells), the names in the cells, and the detail plate with the chosen
// item's picture and description lines. The back and page buttons are the
// base's, stepped as one part. A screen derived from it supplies its list of
// shown entries and what each cell shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modes/gamesystem/CGameSystemScreen.h"

namespace tsumugi {

class CCommonRadioButtonGroup;
class CItemList;
class CMessagePrinter;
class CPicture;

class CItemGridScreen : public CGameSystemScreen {
 public:
  // The most columns and rows of a page, and tabs and kinds per tab, whatever
  // the setup asks.
  static constexpr int32_t kMostColumns = 64;
  static constexpr int32_t kMostTabs = 128;
  static constexpr int32_t kMostKinds = 256;

  explicit CItemGridScreen(CGameCallBack* game);
  ~CItemGridScreen() override;
  // The background, tab 0 with nothing chosen, its list, the pictures, the
  // back and page buttons and the plate.
  int Init() override;
  void End() override;

  int32_t Tab() const { return tab_; }
  int32_t TabCount() const { return tabCount_; }
  int32_t Page() const { return page_; }
  int32_t PageCount() const { return pageCount_; }
  int32_t Chosen() const { return chosen_; }
  int32_t CursorCell() const { return cursorCell_; }
  int32_t CellsPerPage() const { return columns_ * rows_; }
  // The top-left of cell k of a page.
  int32_t CellX(int32_t k) const;
  int32_t CellY(int32_t k) const;
  virtual int32_t EntryCount() const = 0;
  CCommonRadioButtonGroup* Tabs() const { return tabs_.get(); }
  const CItemList* Items() const { return items_.get(); }

 protected:
  // The keys both screens read, with their own defaults.
  struct SGridDefaults {
    const char* tabPrefix;      // the radio group's prefix key and default
    int32_t firstTabPicture;    // the shared picture of tab 0
    const char* noItemPicture;  // "filenameNoItem"
    const char* platePicture;   // "filenamePlate"
    const char* cursorPicture;  // "filenameCursor"
  };
  // Reads the back-script keys, "mustAllPrintFlag" and the grid's keys (after
  // the list), builds the tab group, the cell pictures and the optional cursor
  // picture.
  void ReadGridSetup(const SGridDefaults& defaults);
  // The back button, the page buttons with their part, then the screen tail's
  // set-up: the last of the constructor.
  void FinishGridSetup();
  // Whether an item of this kind is listed on tab t.
  bool InTab(int32_t kind, int32_t t) const;
  // Page 0 and the page count of the shown entries (at least 1).
  void StartPaging();
  // The entry of page cell k, or -1 past the shown entries.
  int32_t EntryOfCell(int32_t k) const;
  // The first cell of the page under the pointer, or -1.
  int32_t CellUnderPointer() const;
  // Loads every page cell's picture ("sys\" + CellPicture(entry)).
  void LoadPagePictures();
  virtual std::string CellPicture(int32_t entry) const = 0;
  // The tab pictures, the cell pictures, the page buttons' and the back
  // button's pictures loaded again.
  void ReloadPictures();
  // The back and page buttons reset, with the page count and the page.
  void ResetBackAndPager();
  // The tab group shows tab t.
  void SelectTab(int32_t t);
  // Decodes the back and page part's word: -1 nothing, 0 back; a page button
  // turned the page (1 is returned, chosen dropped, page, buttons, cell
  // pictures renewed).
  int32_t StepBackAndPager();
  // A tab decided this frame (below the tab count) is shown; -1 when none was.
  int32_t StepTabs();
  // What the back button does while nothing is chosen: with resumeScript the
  // script goes on and the screen stays (the back button ready again, so the
  // one press is not taken twice); otherwise the screen leaves for the return
  // mode.
  int LeaveOrResume(bool resumeScript);
  // The cursor over the page cell under the pointer when its entry can be
  // chosen; the entry clicked this frame, or -1.
  int32_t StepCursor();
  // Whether the cursor may stand on an entry and a click choose it.
  virtual bool Choosable(int32_t entry) const = 0;
  // Tab t with nothing chosen: its list made again from page 0, the back and
  // page buttons reset, the tab group on t, the pictures loaded again.
  void ShowTab(int32_t t);
  // The shown entries of the current tab, then StartPaging.
  virtual void MakeList() = 0;

  // The drawing steps.
  // The screen's under parts, the tabs, the back and page buttons when shown,
  // and the cells with the cursor under or over them. The cells and the cursor
  // are drawn only over a whole frame, which the grid asks for when what they
  // show changed: true then, and the screen draws its own parts over them.
  bool PrintGrid(bool pagerShown);
  void PrintBackAndPager(bool shown);
  void PrintCursor(int32_t k) const;
  void PrintCells(bool withNames);
  // The text at (x, y) in the size and colour, through the game's printer.
  void PrintText(int64_t x, int64_t y, const char* text, int32_t size, const int32_t* rgb) const;
  // The plate, the chosen cell's picture on it and the description lines
  // (empty and missing ones keep their place).
  void PrintPlate(const char* const* lines, int32_t count) const;
  // What a cell shows beyond its picture, when names are on.
  virtual void PrintCellExtras(int32_t k, int32_t entry, int32_t x, int32_t y) = 0;

  CMessagePrinter* printer_ = nullptr;  // the game's
  std::unique_ptr<CItemList> items_;
  const char* backgroundName_ = nullptr;
  const char* noItemName_ = nullptr;
  const char* plateName_ = nullptr;
  std::vector<std::vector<int32_t>> tabKinds_;
  int32_t tabCount_ = 1;
  int32_t firstTabPicture_ = 0;
  std::unique_ptr<CCommonRadioButtonGroup> tabs_;
  int32_t lowCursor_ = 0;
  int32_t columns_ = 4, rows_ = 3;
  int32_t printX_ = 100, printY_ = 100;
  int32_t sizeX_ = 80, sizeY_ = 60;
  int32_t nextX_ = 80, nextY_ = 60;
  int32_t namePrintFlag_ = 0;
  int32_t nameFontSize_ = 24;
  int32_t nameX_ = 0, nameY_ = 0;
  int32_t nameColour_[3] = {255, 255, 255};
  int32_t plateX_ = 100, plateY_ = 150;
  int32_t plateItemFlag_ = 1;
  int32_t plateItemX_ = 50, plateItemY_ = 50;
  int32_t descX_ = 300, descY_ = 30, descNextX_ = 0, descNextY_ = 30;
  int32_t descFontSize_ = 24;
  int32_t descColour_[3] = {255, 255, 255};
  int32_t useCursorPic_ = 0;
  std::unique_ptr<CPicture> cursorPicture_;
  int32_t cursorColour_[4] = {255, 255, 255, 50};
  std::vector<std::unique_ptr<CPicture>> cells_;

  int32_t tab_ = 0;
  int32_t page_ = 0;
  int32_t pageCount_ = 1;
  int32_t chosen_ = -1;
  int32_t cursorCell_ = -1;
  int32_t pagesLoaded_ = 0;  // counts the loads of the cell pictures
};

// An item grid whose shown entries, in the order of the cells, are records
// of type TEntry.
template <class TEntry>
class CItemGridScreenOf : public CItemGridScreen {
 public:
  using SEntry = TEntry;

  using CItemGridScreen::CItemGridScreen;
  int32_t EntryCount() const override { return static_cast<int32_t>(entries_.size()); }
  const TEntry& Entry(int32_t i) const { return entries_[static_cast<size_t>(i)]; }

 protected:
  std::vector<TEntry> entries_;
};

}  // namespace tsumugi
