/*
 * Runs a paged grid of thumbnails from which one item is picked. ReadGridSetup fixes the layout
 * and makes a picture and a state per cell, EnterGrid sets the page and clears the pick, and
 * BuildPage fills the cells through the derived screen. Without a back script BuildPage composes
 * the page once and grabs it into screenPicture_, from which Print later restores single cells;
 * with one, Print draws the contents anew in each frame. Calcu handles page buttons, hover and
 * pick, and passes the end of the countdown to StartChosen.
 */
#include "modes/extras/CCommonGalleryGrid.h"

#include <algorithm>

#include "core/CGameCallBack.h"
#include "ui/CMouseState.h"
#include "graphics/FullRedraw.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CNumberPrint.h"
#include "ui/CPagePrint.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

constexpr int32_t kPercentDigits = 3;

// True when the frame is drawn in full; Print then touches every cell that has a pickable item and
// adds no dirty rectangles of its own.
bool WholeFrame() { return DirtyRectList.fullRedraw != 0 || FullRedraw.alwaysFull != 0; }

}  // namespace

// The cells put back what lies under them and only the cells that change are
// drawn again.
CCommonGalleryGrid::CCommonGalleryGrid(CGameCallBack* game) : CCommonGeneral(game) { drawsByDirtyRects_ = 1; }

// The class is named in the call because the derived part is already gone when a base destructor
// runs.
CCommonGalleryGrid::~CCommonGalleryGrid() { CCommonGalleryGrid::End(); }

void CCommonGalleryGrid::End() {
  // Drops what ReadGridSetup made. CellState and CellPicture check the list sizes, so afterwards
  // they answer kNoItem and null.
  cells_.clear();
  states_.clear();
  titlePicture_.reset();
  percentPrinter_.reset();
  pagePrint_.reset();
}

void CCommonGalleryGrid::ReadGridSetup(const char* bgDefault, const char* titleDefault) {
  filenameBG_ = SetupTextOr(this, "filenameBG", bgDefault);
  GetSetupInt(&columns_, "blockNumberX");
  GetSetupInt(&rows_, "blockNumberY");
  // Both are held to at least 1 because CellX and CellY divide by columns_, and to a maximum
  // because a picture is made for each cell.
  columns_ = std::clamp(columns_, 1, kMaxColumns);
  rows_ = std::clamp(rows_, 1, kMaxRows);
  GetSetupInt(&picMustPrintPercent_, "picMustPrintPercent");
  GetSetupInt(&addPicFlag_, "addPicFlag");
  if (addPicFlag_) {
    GetSetupInt(&addPicPrintPercent_, "addPicPrintPercent");
    GetSetupInt(&addPicPrintX_, "addPicPrintX");
    GetSetupInt(&addPicPrintY_, "addPicPrintY");
    GetSetupInt(&addPicSizeX_, "addPicSizeX");
    GetSetupInt(&addPicSizeY_, "addPicSizeY");
    GetSetupInt(&addPicSrcNumX_, "addPicSrcNumX");
    // PrintCharaTitle divides by this, so it must not be 0.
    addPicSrcNumX_ = std::max(addPicSrcNumX_, 1);
    titlePicture_ = std::make_unique<CPicture>();
    LoadNamedPicture(titlePicture_.get(), "sys\\", SetupTextOr(this, "filenameAdd", titleDefault));
  }
  GetSetupInt(&miniPicTransFlag_, "miniPicTransFlag");
  GetSetupInt(&printX_, "printX");
  GetSetupInt(&printY_, "printY");
  GetSetupInt(&nextX_, "nextX");
  GetSetupInt(&nextY_, "nextY");
  GetSetupInt(&sizeX_, "sizeX");
  GetSetupInt(&sizeY_, "sizeY");
  GetSetupInt(&picPrintX_, "picPrintX");
  GetSetupInt(&picPrintY_, "picPrintY");
  // The picture size serves only as the default for the cursor size; thumbnails are drawn at their
  // own width and height. With sizeX 120 and no other keys, the cursor is 120 wide as well.
  int32_t picSizeX = sizeX_, picSizeY = sizeY_;
  GetSetupInt(&picSizeX, "picSizeX");
  GetSetupInt(&picSizeY, "picSizeY");
  // Has to follow the reading of picPrintX and picPrintY, so that the cursor sits on the thumbnail
  // unless it has keys of its own.
  cursorPrintX_ = picPrintX_;
  cursorPrintY_ = picPrintY_;
  GetSetupInt(&cursorPrintX_, "cursorPrintX");
  GetSetupInt(&cursorPrintY_, "cursorPrintY");
  cursorSizeX_ = picSizeX;
  cursorSizeY_ = picSizeY;
  GetSetupInt(&cursorSizeX_, "cursprSizeX");
  GetSetupInt(&cursorSizeY_, "cursprSizeY");

  fileNameFuta_ = SetupTextOr(this, "fileNameFuta", fileNameFuta_);
  GetSetupInt(&futaPrintFlag_, "futaPrintFlag");
  if (futaPrintFlag_ && game_) cover_ = game_->GetSystemPicture(fileNameFuta_, 0);

  cursor_.colour[0] = 230;
  cursor_.colour[1] = 0;
  cursor_.colour[2] = 50;
  cursor_.mode = SGalleryCursor::kBox;
  GetSetupInt(&cursor_.mode, "selectPrintMode");
  GetSetupInt(&cursor_.percent, "selectPercent");
  if (cursor_.mode == SGalleryCursor::kBox) {
    GetSetupInt(&cursor_.colour[0], "cursorColorR");
    GetSetupInt(&cursor_.colour[1], "cursorColorG");
    GetSetupInt(&cursor_.colour[2], "cursorColorB");
  } else if (cursor_.mode == SGalleryCursor::kPicture) {
    if (game_) cursor_.picture = game_->GetSystemPicture(SetupTextOr(this, "fileNameCursor", "ta_cg_cur"), 0);
    GetSetupInt(&cursor_.printType, "cursorPrintType");
  }

  GetSetupInt(&totalPercentPrintFlag_, "totalPercentPrintFlag");
  if (totalPercentPrintFlag_) {
    percentPrinter_ = ReadDigitPrinter(this, game_,
                                       {"fileNameTotalPercent", "ta_font_cg1", "totalPercentFontSizeX",
                                        "totalPercentFontSizeY", "totalPercentFontNextX", 16, 22,
                                        CNumberPrint::kStepIsWidth},
                                       kPercentDigits);
    GetSetupInt(&totalPercentPrintX_, "totalPercentPrintX");
    GetSetupInt(&totalPercentPrintY_, "totalPercentPrintY");
  }
  GetSetupInt(&selectSound_, "selectSound");

  pagePrint_ = std::make_unique<CPagePrint>();
  pagePrint_->Load(setupList_, backScriptFlag_ ? nullptr : screenPicture_);
  cells_.clear();
  // Needs the held columns_ and rows_. The states start as kNoItem, so nothing is drawn for a cell
  // until the derived screen gives it an item.
  for (int32_t i = 0; i < CellsPerPage(); ++i) cells_.push_back(std::make_unique<CPicture>());
  states_.assign(static_cast<size_t>(CellsPerPage()), kNoItem);
}

void CCommonGalleryGrid::CreateGridButtons() {
  CreateBackButton();
  CreateUpDownButton();
  CreateUpDownBack();
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
}

int32_t CCommonGalleryGrid::CellState(int32_t cell) const {
  return cell >= 0 && cell < static_cast<int32_t>(states_.size()) ? states_[static_cast<size_t>(cell)] : kNoItem;
}

int32_t CCommonGalleryGrid::CellX(int32_t cell) const {
  // With 4 columns, printX 20 and nextX 150, cell 6 is in column 6 % 4 = 2 and gets x 320; CellY
  // places it in row 6 / 4 = 1.
  return static_cast<int32_t>(printX_ + int64_t{cell % columns_} * nextX_);
}

int32_t CCommonGalleryGrid::CellY(int32_t cell) const {
  return static_cast<int32_t>(printY_ + int64_t{cell / columns_} * nextY_);
}

CPicture* CCommonGalleryGrid::CellPicture(int32_t cell) const {
  return cell >= 0 && cell < static_cast<int32_t>(cells_.size()) ? cells_[static_cast<size_t>(cell)].get() : nullptr;
}

void CCommonGalleryGrid::AfterHover(bool) {}

void CCommonGalleryGrid::EnterGrid(int32_t page, int32_t pageCount) {
  // An empty gallery still counts as one page, which keeps the upper bound of the clamp at 0 or
  // more.
  pageCount_ = std::max(pageCount, 1);
  page_ = std::clamp(page, 0, pageCount_ - 1);
  // The buttons' places are set again on entry from the values read at setup.
  if (pager_) {
    if (CCommonButton* up = pager_->UpButton()) {
      up->printX = upPrintX_;
      up->printY = upPrintY_;
    }
    if (CCommonButton* down = pager_->DownButton()) {
      down->printX = downPrintX_;
      down->printY = downPrintY_;
    }
  }
  if (upDownBack_) {
    upDownBack_->SetPageCount(pageCount_);
    upDownBack_->SetPage(page_);
  }
  // Holds back the hover note for the first frames, so a pointer already resting on a cell makes
  // no sound. BuildPage starts no such wait; a page turn in Calcu sets it again.
  suppress_ = kHoverSuppress;
  hover_ = prevHover_ = -1;
  chosen_ = -1;
  countdown_ = 0;
}

void CCommonGalleryGrid::BuildPage() {
  // The page replaces the whole screen.
  SetAllPrintFlag();
  if (!backScriptFlag_ && screenPicture_) {
    // The picture holds the grabbed page from the last call, thumbnails included, so the plain
    // background has to be loaded again before new cells go over it.
    LoadNamedPicture(screenPicture_, "sys\\", filenameBG_);
    screenPicture_->PutAll(0, 0, 0);
  }
  BuildCells();
  // With a back script nothing is composed here, since Print draws the cells, title, page number
  // and percentage itself.
  if (backScriptFlag_) return;
  PrintCells();
  if (totalPercentPrintFlag_) PrintPercent();
  if (addPicFlag_) PrintCharaTitle(chara_);
  if (pagePrint_) pagePrint_->Print(page_ + 1, pageCount_);
  // Must come last: the grab is what Print restores cells from, so it has to hold the finished
  // page, and no cursor.
  if (screenPicture_) screenPicture_->GetScreen();
}

void CCommonGalleryGrid::PrintCells() {
  for (int32_t cell = 0; cell < CellsPerPage(); ++cell) {
    if (CellState(cell) == kNoItem) continue;
    const int32_t x = CellX(cell), y = CellY(cell);
    // The cover goes under the cell's content. It is drawn keyed, except when futaTwoIsOpaque_ is
    // set and the flag is 2.
    if (futaPrintFlag_ && cover_) cover_->PutAll(x, y, futaTwoIsOpaque_ && futaPrintFlag_ == 2 ? 0 : 1);
    PrintCellContent(cell, x, y);
  }
}

void CCommonGalleryGrid::PrintThumbnail(int32_t cell, int32_t x, int32_t y, bool dimmed) {
  CPicture* picture = CellPicture(cell);
  if (!picture) return;
  x += picPrintX_;
  y += picPrintY_;
  const int keyed = miniPicTransFlag_ ? 1 : 0;
  if (!dimmed) {
    picture->PutAll(x, y, keyed);
  } else if (picMustPrintPercent_ < 0) {
    picture->GreyPut(x, y, 0, 0, picture->width, picture->height, keyed);
  } else if (picMustPrintPercent_ > 0) {
    if (keyed) {
      picture->TransMaskPut(x, y, 0, 0, picture->width, picture->height, picMustPrintPercent_);
    } else {
      picture->TransPut(x, y, 0, 0, picture->width, picture->height, picMustPrintPercent_);
    }
  }
}

void CCommonGalleryGrid::PrintPercent() {
  PrintPercentValue(percentPrinter_.get(), totalPercentPrintX_, totalPercentPrintY_, charaPercent_, true);
}

void CCommonGalleryGrid::PrintCharaTitle(int32_t chara) {
  if (!titlePicture_ || chara < 0) return;
  // With 3 titles a row of 200 by 40 each, character 4 is in column 1 of row 1, at 200,40. The
  // products are made in 64 bits, and a position beyond 32 bits draws nothing.
  const int64_t srcX = int64_t{addPicSizeX_} * (chara % addPicSrcNumX_);
  const int64_t srcY = int64_t{addPicSizeY_} * (chara / addPicSrcNumX_);
  if (srcX > INT32_MAX || srcY > INT32_MAX) return;
  PutByPercent(titlePicture_.get(), addPicPrintPercent_, addPicPrintX_, addPicPrintY_, static_cast<int32_t>(srcX),
               static_cast<int32_t>(srcY), addPicSizeX_, addPicSizeY_);
}

int CCommonGalleryGrid::Calcu() {
  if (!game_) return -1;
  if (chosen_ >= 0) {
    // The pick sets the countdown to kStartDelay, and until it has run out neither buttons nor
    // mouse are read.
    if (--countdown_ >= 1) return -1;
    return StartChosen();
  }
  if (upDownBack_) {
    // Has to be read before the step, which may turn the page.
    const int32_t pageBefore = upDownBack_->GetPage();
    const ButtonResult word = upDownBack_->Calcu(input_);
    if (word != kButtonNothing) {
      const int item = DecodeButtonResult(word);
      // The page buttons report the new page + 1 in seven bits, so the page
      // itself is taken from the pager: a back press never turns it.
      if (item == 0 && upDownBack_->GetPage() == pageBefore) {
        return ExitToMode(returnMode_);
      }
      if (item >= 0) {
        // A turned page ends the frame here: the hover step is skipped, and the wait before hover
        // notes starts over because other cells now lie under the pointer.
        chosen_ = -1;
        suppress_ = kHoverSuppress;
        page_ = upDownBack_->GetPage();
        BuildPage();
        return -1;
      }
      // While chosen_ is -2 Print draws no cursor, since blinkOn asks for -1 or a running pick.
      // The hover step below still runs.
      if (ButtonIs(word, kButtonPressed)) chosen_ = -2;
    }
  }
  int32_t cell = -1;
  if (mouse_) {
    cell = GridCellAt(mouse_->x - printX_, mouse_->y - printY_, columns_, rows_, nextX_, nextY_, sizeX_, sizeY_);
    // Cells past the last item, as on a partly filled last page, and items that cannot be picked
    // count as no hover. The order matters: ItemPickable is asked only about items below the
    // count.
    if (cell >= 0 && (ItemOfCell(cell) >= ItemCount() || !ItemPickable(ItemOfCell(cell)))) cell = -1;
  }
  prevHover_ = hover_;
  hover_ = cell;
  if (hover_ >= 0 && mouse_ && mouse_->leftClicked) {
    countdown_ = kStartDelay;
    chosen_ = hover_;
    // The setup value counts sounds from 1, so 3 plays number 2; -1 turns the sound off.
    if (selectSound_ != -1) game_->PlaySystemSound(selectSound_ - 1, 0);
    return -1;
  }
  const bool changed = hover_ != prevHover_;
  // A hover that changes while the wait is running stays silent for good, because the note belongs
  // to the frame of the change.
  if (suppress_ > 0) {
    --suppress_;
  } else if (changed && hover_ >= 0 && pianoSoundFlag_) {
    game_->PlayScaleNote(hover_);
  }
  // Reached in frames without a pick, page turn or exit, whether or not the hover changed.
  AfterHover(changed);
  return -1;
}

int CCommonGalleryGrid::Print() {
  PrintBackground();
  const bool whole = WholeFrame();
  // The back script leaves no grabbed page to restore from, so the contents are drawn again in
  // each frame, before the buttons and the cursor.
  if (backScriptFlag_) {
    PrintCells();
    if (addPicFlag_) PrintCharaTitle(chara_);
    if (pagePrint_) pagePrint_->Print(page_ + 1, pageCount_);
    if (totalPercentPrintFlag_) PrintPercent();
  }
  if (pager_) pager_->Print();
  if (backButton_) backButton_->Print();
  const bool hoverChanged = hover_ != prevHover_;
  for (int32_t cell = 0; cell < CellsPerPage(); ++cell) {
    // In a partial frame these are the picked cell and, when the hover moved, the cells it left
    // and entered.
    const bool touched = whole || cell == chosen_ || (hoverChanged && (cell == hover_ || cell == prevHover_));
    if (!touched || CellState(cell) == kNoItem) continue;
    const int32_t item = ItemOfCell(cell);
    if (item >= ItemCount() || !ItemPickable(item)) continue;
    const int32_t x = CellX(cell), y = CellY(cell);
    // Brings back the thumbnail together with its background, which wipes the old cursor.
    if (!backScriptFlag_ && screenPicture_) screenPicture_->Put(x, y, x, y, sizeX_, sizeY_, 0);
    // A picked cell shows the cursor on odd counts, so with an even start it is off in the frame
    // of the click, on in the next, and on at 1, the last count before StartChosen.
    const bool blinkOn = chosen_ == -1 || (chosen_ >= 0 && countdown_ % 2 == 1);
    if ((cell == hover_ || cell == chosen_) && blinkOn) {
      PrintGalleryCursor(cursor_, x + cursorPrintX_, y + cursorPrintY_, cursorSizeX_, cursorSizeY_);
    }
    if (!whole) AddDirtyRect(x, y, sizeX_, sizeY_);
  }
  return -1;
}

}  // namespace tsumugi
