/*
 * Steps and draws a paged grid of cells with tabs, a mouse cursor and a detail plate. The set-up
 * functions read the layout and create the parts; Init and ShowTab then have the derived class
 * make its list, from which the page count and the cell pictures follow. The Step functions turn
 * input into changes of tab_, page_, chosen_ and cursorCell_, and PrintGrid folds these into one
 * value to decide whether the cells are drawn again. Entries are numbered across all pages but
 * cells only within one, and EntryOfCell turns a cell into its entry.
 */
#include "modes/gamesystem/CItemGridScreen.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/CGameCallBack.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/CItemList.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "text/CMessagePrinter.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CMouseState.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

// Positions come from set-up values of any size, so they are summed in 64 bits and held at the
// 32-bit limits here instead of wrapping round to the other side.
int32_t Clip32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

CItemGridScreen::CItemGridScreen(CGameCallBack* game) : CGameSystemScreen(game) {
  if (game_) printer_ = game_->GetMessagePrinter();
}

CItemGridScreen::~CItemGridScreen() { CItemGridScreen::End(); }

// The order matters: MakeList sets the page count and the entries, which the cell pictures and the
// page buttons are then made from.
int CItemGridScreen::Init() {
  if (!game_) return 0;
  if (!backScriptFlag_ && screenPicture_ && backgroundName_) LoadNamedPicture(screenPicture_, "sys\\", backgroundName_);
  tab_ = 0;
  chosen_ = -1;
  MakeList();
  SelectTab(0);
  ReloadPictures();
  ResetBackAndPager();
  if (workPicture_) LoadNamedPicture(workPicture_, "sys\\", plateName_);
  cursorCell_ = -1;
  return 0;
}

// The cell pictures, the tabs and their kinds are made by ReadGridSetup, not by Init, so Init
// cannot simply follow End: LoadPagePictures would index an empty cells_.
void CItemGridScreen::End() {
  items_.reset();
  if (tabs_) tabs_->Release();
  tabs_.reset();
  cells_.clear();
  cursorPicture_.reset();
  tabKinds_.clear();
}

void CItemGridScreen::ReadGridSetup(const SGridDefaults& d) {
  ReadBackScriptSetup();
  ReadMustAllPrintFlag();
  backgroundName_ = SetupTextOr(this, "filenameBG", nullptr);
  noItemName_ = SetupTextOr(this, "filenameNoItem", d.noItemPicture);
  GetSetupInt(&tabCount_, "itemTypeNumber");
  tabCount_ = std::clamp(tabCount_, 1, kMostTabs);
  tabKinds_.assign(static_cast<size_t>(tabCount_), {});
  for (int32_t t = 1; t <= tabCount_; ++t) {
    char key[48];
    std::snprintf(key, sizeof key, "itemTypeDataNumber%d", t);
    // Keys count tabs and kinds from 1, while tabKinds_ counts from 0. A tab without keys gets one
    // kind, its own number: tab 2 lists kind 2. A count of 0 gives a tab that lists nothing.
    const int32_t kinds = std::clamp(SetupIntOr(this, key, 1), 0, kMostKinds);
    for (int32_t j = 1; j <= kinds; ++j) {
      std::snprintf(key, sizeof key, "itemTypeData%d_%d", t, j);
      tabKinds_[static_cast<size_t>(t - 1)].push_back(SetupIntOr(this, key, t));
    }
  }
  plateName_ = SetupTextOr(this, "filenamePlate", d.platePicture);
  firstTabPicture_ = d.firstTabPicture;
  const char* prefix = SetupTextOr(this, d.tabPrefix, d.tabPrefix);
  if (tabCount_ >= 2) {
    // The tabs put the screen's background back under themselves.
    tabs_ = std::make_unique<CCommonRadioButtonGroup>(setupList_, prefix, backScriptFlag_ ? nullptr : screenPicture_,
                                                      tabCount_);
    // The tab pictures are consecutive shared pictures: with a first of 20, tab 3 (counted from 0)
    // uses 23.
    for (int32_t t = 0; t < tabCount_; ++t) tabs_->SetPicture(GetCommonPicture(firstTabPicture_ + t), t, -1);
  }
  GetSetupInt(&lowCursor_, "lowCursor");
  GetSetupInt(&columns_, "itemBlockX");
  GetSetupInt(&rows_, "itemBlockY");
  columns_ = std::clamp(columns_, 1, kMostColumns);
  rows_ = std::clamp(rows_, 1, kMostColumns);
  GetSetupInt(&printX_, "itemPrintX");
  GetSetupInt(&printY_, "itemPrintY");
  GetSetupInt(&sizeX_, "itemSizeX");
  GetSetupInt(&sizeY_, "itemSizeY");
  // The step from cell to cell starts as the cell size, so this must come after the sizes are read
  // and before the step keys are. A width of 120 with no "itemPrintNextX" puts the cells edge to
  // edge, 120 apart.
  nextX_ = sizeX_;
  nextY_ = sizeY_;
  GetSetupInt(&nextX_, "itemPrintNextX");
  GetSetupInt(&nextY_, "itemPrintNextY");
  GetSetupInt(&namePrintFlag_, "itemNamePrintFlag");
  GetSetupInt(&nameFontSize_, "itemNameFontSize");
  GetSetupInt(&nameX_, "itemNamePrintX");
  GetSetupInt(&nameY_, "itemNamePrintY");
  GetSetupInt(&nameColour_[0], "itemNameFontColorR");
  GetSetupInt(&nameColour_[1], "itemNameFontColorG");
  GetSetupInt(&nameColour_[2], "itemNameFontColorB");
  GetSetupInt(&plateX_, "platePrintX");
  GetSetupInt(&plateY_, "platePrintY");
  GetSetupInt(&plateItemFlag_, "plateItemPrintFlag");
  GetSetupInt(&plateItemX_, "plateItemPrintX");
  GetSetupInt(&plateItemY_, "plateItemPrintY");
  GetSetupInt(&descX_, "descPrintX");
  GetSetupInt(&descY_, "descPrintY");
  GetSetupInt(&descNextX_, "descPrintNextX");
  GetSetupInt(&descNextY_, "descPrintNextY");
  GetSetupInt(&descFontSize_, "descFontSize");
  GetSetupInt(&descColour_[0], "descColorR");
  GetSetupInt(&descColour_[1], "descColorG");
  GetSetupInt(&descColour_[2], "descColorB");
  GetSetupInt(&useCursorPic_, "useCursorPic");
  if (useCursorPic_) {
    cursorPicture_ = std::make_unique<CPicture>();
    LoadNamedPicture(cursorPicture_.get(), "sys\\", SetupTextOr(this, "filenameCursor", d.cursorPicture));
  }
  GetSetupInt(&cursorColour_[0], "cursorColorR");
  GetSetupInt(&cursorColour_[1], "cursorColorG");
  GetSetupInt(&cursorColour_[2], "cursorColorB");
  GetSetupInt(&cursorColour_[3], "cursorColorA");
  cells_.clear();
  // One picture per cell, reused by every page. The loops over CellsPerPage() index cells_
  // directly, so the columns and rows must not change after this.
  for (int32_t k = 0; k < CellsPerPage(); ++k) cells_.push_back(std::make_unique<CPicture>());
}

void CItemGridScreen::FinishGridSetup() {
  CreateBackButton();
  CreateUpDownButton();
  CreateUpDownBack();
  // The screen draws by its changes (see PrintGrid), unless the game asks for
  // every frame whole.
  const int32_t asked = mustAllPrintFlag_;
  // The tail set-up forces mustAllPrintFlag_ to 1 unless drawsByDirtyRects_ is already set, so the
  // value read from the keys is saved before it and put back after.
  ReadScreenTailSetup();
  mustAllPrintFlag_ = asked;
  drawsByDirtyRects_ = 1;
}

// Cells run left to right, then down. With 4 columns, an origin of (100, 100) and steps of 80 and
// 60, cell 5 is column 1 of row 1, at (180, 160).
int32_t CItemGridScreen::CellX(int32_t k) const { return Clip32(printX_ + int64_t{k % columns_} * nextX_); }
int32_t CItemGridScreen::CellY(int32_t k) const {
  return Clip32(printY_ + int64_t{(k / columns_) % rows_} * nextY_);
}

// A kind may stand on several tabs; a tab number out of range lists nothing.
bool CItemGridScreen::InTab(int32_t kind, int32_t t) const {
  if (t < 0 || t >= static_cast<int32_t>(tabKinds_.size())) return false;
  const std::vector<int32_t>& kinds = tabKinds_[static_cast<size_t>(t)];
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

void CItemGridScreen::StartPaging() {
  page_ = 0;
  const int32_t cells = CellsPerPage();
  // Rounds up: with 12 cells, 12 entries give 23 / 12 = 1 page and 13 give 24 / 12 = 2. No entries
  // give 0, raised to 1 so that page 0 exists.
  pageCount_ = std::max(1, (EntryCount() + cells - 1) / cells);
}

int32_t CItemGridScreen::EntryOfCell(int32_t k) const {
  if (k < 0 || k >= CellsPerPage()) return -1;
  // Cell 3 of page 1 with 12 cells a page is entry 15.
  const int64_t e = int64_t{page_} * CellsPerPage() + k;
  return e < EntryCount() ? static_cast<int32_t>(e) : -1;
}

int32_t CItemGridScreen::CellUnderPointer() const {
  if (!mouse_) return -1;
  for (int32_t k = 0; k < CellsPerPage(); ++k) {
    // Entries fill a page without gaps, so the first cell without one ends the search.
    if (EntryOfCell(k) < 0) break;
    const int64_t dx = int64_t{mouse_->x} - CellX(k), dy = int64_t{mouse_->y} - CellY(k);
    if (dx >= 0 && dy >= 0 && dx < sizeX_ && dy < sizeY_) return k;
  }
  return -1;
}

void CItemGridScreen::LoadPagePictures() {
  for (int32_t k = 0; k < CellsPerPage(); ++k) {
    const int32_t e = EntryOfCell(k);
    CPicture* cell = cells_[static_cast<size_t>(k)].get();
    if (e < 0) {
      // The picture object stays, only marked as not loaded, so that cells_ keeps one element per
      // cell.
      cell->loaded = 0;
      continue;
    }
    const std::string name = CellPicture(e);
    if (!LoadNamedPicture(cell, "sys\\", name.c_str())) cell->loaded = 0;
  }
  // Part of the value PrintGrid compares: pictures loaded again show up even when the tab, page
  // and choice are unchanged.
  ++pagesLoaded_;
}

void CItemGridScreen::ReloadPictures() {
  if (tabs_) {
    for (int32_t t = 0; t < tabs_->Count(); ++t) {
      CCommonRadioButton* member = tabs_->Member(t);
      for (int32_t s = 0; member && s < CCommonRadioButton::kCount; ++s) ReloadButtonSheet(member->Button(s));
    }
  }
  LoadPagePictures();
  ReloadUpDownButtonPicture();
  ReloadButtonSheet(backButton_);
}

void CItemGridScreen::ResetBackAndPager() {
  if (!upDownBack_) return;
  upDownBack_->Init();
  upDownBack_->SetPageCount(pageCount_);
  upDownBack_->SetPage(page_);
}

void CItemGridScreen::SelectTab(int32_t t) {
  if (tabs_) tabs_->SetSelect(t);
}

int32_t CItemGridScreen::StepBackAndPager() {
  if (!upDownBack_) return -1;
  const int32_t item = DecodeButtonResult(upDownBack_->Calcu(input_));
  if (item <= 0) return item;
  chosen_ = -1;
  // Page buttons count from 1 because 0 is the back button: a result of 3 shows page_ 2.
  page_ = std::clamp(item - 1, 0, pageCount_ - 1);
  ResetBackAndPager();
  LoadPagePictures();
  return 1;
}

int32_t CItemGridScreen::StepTabs() {
  if (!tabs_) return -1;
  const int32_t t = DecodeButtonResult(tabs_->Calcu(input_));
  if (t < 0 || t >= tabCount_) return -1;
  ShowTab(t);
  return t;
}

int CItemGridScreen::LeaveOrResume(bool resumeScript) {
  if (resumeScript) {
    game_->SetScriptRun(1);
    SetUserCommandMark(0);
    ResetBackAndPager();
    return -1;
  }
  game_->RequestReloadAfterLoad();
  return ExitToMode(returnMode_);
}

int32_t CItemGridScreen::StepCursor() {
  const int32_t k = CellUnderPointer();
  // With no cell under the pointer, k is -1 and EntryOfCell passes on -1, so Choosable is only
  // asked about entries that exist.
  const int32_t e = EntryOfCell(k);
  cursorCell_ = e >= 0 && Choosable(e) ? k : -1;
  return cursorCell_ >= 0 && mouse_ && mouse_->leftClicked ? e : -1;
}

// tab_ is set before MakeList, which lists the current tab. The new page count must be known
// before the buttons are reset, and the new entries before the pictures are loaded.
void CItemGridScreen::ShowTab(int32_t t) {
  chosen_ = -1;
  tab_ = t;
  MakeList();
  ResetBackAndPager();
  SelectTab(t);
  ReloadPictures();
}

bool CItemGridScreen::PrintGrid(bool pagerShown) {
  // The cells, the cursor and what the screen draws over them are drawn again,
  // over a whole frame, only when what they show changed: the tab, the page,
  // the cursor, the chosen entry, the cell pictures or a script variable. The
  // tabs and the back and page buttons put back what lies under them.
  uint64_t look = ScriptVarsDigest(game_);
  // Each value is mixed in and then multiplied, so its place counts: tab 1 with page 0 differs
  // from tab 0 with page 1. A -1 goes in as 4294967295.
  for (const int32_t v : {tab_, page_, pageCount_, chosen_, cursorCell_, pagesLoaded_, pagerShown ? 1 : 0})
    look = (look ^ static_cast<uint32_t>(v)) * 1099511628211ull;
  const bool whole = DrawsWholeFor(look);
  PrintUnderParts();
  if (tabs_) tabs_->Print();
  PrintBackAndPager(pagerShown);
  if (!whole) return false;
  // Whatever is drawn first lies underneath, so a low cursor goes before the cells and a high one
  // after them.
  if (lowCursor_) PrintCursor(cursorCell_);
  PrintCells(namePrintFlag_ != 0);
  if (!lowCursor_) PrintCursor(cursorCell_);
  return true;
}

void CItemGridScreen::PrintBackAndPager(bool shown) {
  if (!shown) return;
  if (pager_) pager_->Print();
  if (backButton_) backButton_->Print();
}

void CItemGridScreen::PrintCursor(int32_t k) const {
  if (k < 0) return;
  const int32_t x = CellX(k), y = CellY(k);
  if (useCursorPic_) {
    if (cursorPicture_) cursorPicture_->PutAll(x, y, 1);
    return;
  }
  TransBoxFill(x, y, sizeX_, sizeY_, cursorColour_[0], cursorColour_[1], cursorColour_[2], cursorColour_[3]);
}

void CItemGridScreen::PrintCells(bool withNames) {
  for (int32_t k = 0; k < CellsPerPage(); ++k) {
    const int32_t e = EntryOfCell(k);
    if (e < 0) break;
    const int32_t x = CellX(k), y = CellY(k);
    cells_[static_cast<size_t>(k)]->PutAll(x, y, 1);
    if (withNames) PrintCellExtras(k, e, x, y);
  }
}

// rgb must point to three values. The size is held to 1..72 whatever the set-up asks.
void CItemGridScreen::PrintText(int64_t x, int64_t y, const char* text, int32_t size, const int32_t* rgb) const {
  if (!printer_ || !text || !text[0]) return;
  printer_->PrintMessageSized(Clip32(x), Clip32(y), text, std::clamp(size, 1, 72), rgb[0], rgb[1], rgb[2], 0, -1,
                              -1);
}

void CItemGridScreen::PrintPlate(const char* const* lines, int32_t count) const {
  if (workPicture_) workPicture_->PutAll(plateX_, plateY_, 1);
  // chosen_ is an entry, so the page's first entry is taken off to find its cell: entry 15 on page
  // 1 of 12 cells is cell 3. With nothing chosen, k is negative on every page and no picture is
  // drawn.
  const int32_t k = chosen_ - page_ * CellsPerPage();
  if (plateItemFlag_ && k >= 0 && k < CellsPerPage()) {
    cells_[static_cast<size_t>(k)]->PutAll(Clip32(int64_t{plateX_} + plateItemX_), Clip32(int64_t{plateY_} + plateItemY_),
                                           1);
  }
  for (int32_t n = 0; lines && n < count; ++n) {
    PrintText(int64_t{plateX_} + descX_ + int64_t{n} * descNextX_, int64_t{plateY_} + descY_ + int64_t{n} * descNextY_,
              lines[n], descFontSize_, descColour_);
  }
}

}  // namespace tsumugi
