// The paged thumbnail grid the CG gallery (mode 17) and the scene gallery
// (mode 18) share: the grid's layout keys, the cover, the hover cursor, the
// seen percentage and the character title, one owned thumbnail and one state
// per cell of a page, and the frame steps around them: the back and page
// buttons, the hit test, the pick with its eight-frame blink, the piano note
// of a new hover, and the redraw of only the cells whose hover or blink state
// changed.
//
// Without a back script a page is composed once into the mode's screen
// picture; a frame then restores, redraws and lists as dirty only the cells
// that changed. A screen derived from it supplies what an item is: how many
// the character has, which can be picked, and what a cell shows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CCommonGeneral.h"
#include "modes/extras/GalleryDrawing.h"

namespace tsumugi {

class CNumberPrint;
class CPagePrint;
class CPicture;

class CCommonGalleryGrid : public CCommonGeneral {
 public:
  // The frames from a pick to the start; the cursor blinks meanwhile.
  static constexpr int32_t kStartDelay = 8;
  // The frames after an entry or a page change without a piano note.
  static constexpr int32_t kHoverSuppress = 3;
  // A cell's state (the screens give 1 and 2 their own meaning).
  static constexpr int32_t kNoItem = -1;
  // The most columns and rows a page has, whatever the setup asks.
  static constexpr int32_t kMaxColumns = 32;
  static constexpr int32_t kMaxRows = 32;

  explicit CCommonGalleryGrid(CGameCallBack* game);
  ~CCommonGalleryGrid() override;

  int Calcu() override;
  int Print() override;
  void End() override;

  int32_t Page() const { return page_; }
  int32_t PageCount() const { return pageCount_; }
  int32_t Hover() const { return hover_; }
  int32_t Chosen() const { return chosen_; }
  int32_t Countdown() const { return countdown_; }
  int32_t CharaPercent() const { return charaPercent_; }
  int32_t Chara() const { return chara_; }
  int32_t CellsPerPage() const { return columns_ * rows_; }
  int32_t CellState(int32_t cell) const;
  // The top-left of a page cell on the screen.
  int32_t CellX(int32_t cell) const;
  int32_t CellY(int32_t cell) const;
  int32_t CellWidth() const { return sizeX_; }
  int32_t CellHeight() const { return sizeY_; }

 protected:
  // The keys both grids read, with their defaults; the title picture is loaded
  // when "addPicFlag" is set. The page display and the cell pictures are made
  // here too. titleDefault: the default of "filenameAdd".
  void ReadGridSetup(const char* bgDefault, const char* titleDefault);
  // The back and page buttons joined as one part, then the base's music, fade
  // and enter and exit voice keys: the last step of both constructors.
  void CreateGridButtons();

  // --- what the screen supplies ---------------------------------------------------------
  // The items of the current character.
  virtual int32_t ItemCount() const = 0;
  // Whether item (an index over all pages) can be hovered and picked.
  virtual bool ItemPickable(int32_t item) const = 0;
  // The states and thumbnails of the page's cells.
  virtual void BuildCells() = 0;
  // What a cell of an item shows over its cover.
  virtual void PrintCellContent(int32_t cell, int32_t x, int32_t y) = 0;
  // The countdown after a pick has run out: the screen's exit.
  virtual int StartChosen() = 0;
  // After the frame's hover step (the scene grid's sample voice).
  virtual void AfterHover(bool hoverChanged);

  // Every entry: the page held inside the page count and given to the page
  // buttons, the buttons reset and placed, hover, pick and countdown cleared.
  void EnterGrid(int32_t page, int32_t pageCount);
  // The background into the screen picture, the cells, and (without a back
  // script) the composed page copied into the screen picture.
  void BuildPage();
  // Every cell that holds an item: the cover, then its content.
  void PrintCells();
  void PrintPercent();
  void PrintCharaTitle(int32_t chara);
  // A thumbnail at the cell's picture position: as seen (keyed with
  // "miniPicTransFlag", else opaque) or dimmed by "picMustPrintPercent".
  void PrintThumbnail(int32_t cell, int32_t x, int32_t y, bool dimmed);
  // The item of a page cell.
  int32_t ItemOfCell(int32_t cell) const { return page_ * CellsPerPage() + cell; }
  CPicture* CellPicture(int32_t cell) const;

  int32_t columns_ = 4;
  int32_t rows_ = 3;
  int32_t printX_ = 85;
  int32_t printY_ = 113;
  int32_t nextX_ = 166;
  int32_t nextY_ = 124;
  int32_t sizeX_ = 133;
  int32_t sizeY_ = 100;
  int32_t picPrintX_ = 0;
  int32_t picPrintY_ = 0;
  int32_t cursorPrintX_ = 0;
  int32_t cursorPrintY_ = 0;
  int32_t cursorSizeX_ = 133;
  int32_t cursorSizeY_ = 100;
  int32_t pianoSoundFlag_ = 0;
  const char* filenameBG_ = nullptr;
  int32_t picMustPrintPercent_ = 0;
  int32_t miniPicTransFlag_ = 0;
  int32_t addPicFlag_ = 0;
  int32_t addPicPrintPercent_ = 0;
  int32_t addPicPrintX_ = 217;
  int32_t addPicPrintY_ = 26;
  int32_t addPicSizeX_ = 355;
  int32_t addPicSizeY_ = 22;
  int32_t addPicSrcNumX_ = 1;
  std::unique_ptr<CPicture> titlePicture_;
  const char* fileNameFuta_ = "ta_futa1";
  int32_t futaPrintFlag_ = 1;
  // When set, a "futaPrintFlag" of 2 puts the cover opaque (the CG grid).
  int32_t futaTwoIsOpaque_ = 0;
  CPicture* cover_ = nullptr;  // system picture
  SGalleryCursor cursor_;
  int32_t totalPercentPrintFlag_ = 1;
  int32_t totalPercentPrintX_ = 688;
  int32_t totalPercentPrintY_ = 25;
  std::unique_ptr<CNumberPrint> percentPrinter_;
  int32_t selectSound_ = 1;
  std::unique_ptr<CPagePrint> pagePrint_;

  // The character shown (its title cell).
  int32_t chara_ = 0;
  std::vector<std::unique_ptr<CPicture>> cells_;
  std::vector<int32_t> states_;
  int32_t page_ = 0;
  int32_t pageCount_ = 1;
  int32_t hover_ = -1;
  int32_t prevHover_ = -1;
  // The picked cell; -2 while the back or a page button is pressed.
  int32_t chosen_ = -1;
  int32_t countdown_ = 0;
  int32_t suppress_ = 0;
  int32_t charaPercent_ = 0;
};

}  // namespace tsumugi
