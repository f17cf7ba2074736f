// Mode 39, "printhint": the hint pictures of the group the hint selection
// chose, in a grid of picNumX x picNumY cells a page at a time. A hint whose
// flag variable is 0 (or that has none) shows the placeholder picture at its
// own place and size. The page buttons turn the pages; the back button
// returns to the hint selection (mode 36). Setup list "PrintHint".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CMessagePrinter;
class CPicture;

class CCommonPrintHint : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 39;
  static constexpr int32_t kSelectMode = 36;

  struct SHint {
    const char* file = nullptr;  // inside the setup list, or none
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    int32_t flagVar = -1;
  };

  explicit CCommonPrintHint(CGameCallBack* game);
  ~CCommonPrintHint() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  int PrintAll() override;
  void End() override;

  int32_t Group() const { return group_; }
  int32_t Page() const { return page_; }
  int32_t PageCount() const { return pageCount_; }
  int32_t HintCount(int32_t group) const;
  const SHint* Hint(int32_t group, int32_t k) const;
  // The picture cell e of the current page (0 .. X x Y - 1) shows: its own, or
  // that of an earlier cell of the page that names the same picture.
  CPicture* Cell(int32_t e) const;
  // The hint index of cell (row, column) on the current page.
  int32_t HintAt(int32_t row, int32_t column) const;

 private:
  void LoadPage();
  int32_t CellsPerPage() const { return columns_ * rows_; }
  const std::vector<SHint>* CurrentHints() const;

  CMessagePrinter* printer_ = nullptr;  // the game's
  const char* filenameBG_ = nullptr;
  const char* placeholder_ = nullptr;
  int32_t columns_ = 2;
  int32_t rows_ = 1;
  std::vector<std::vector<SHint>> groups_;
  std::vector<std::unique_ptr<CPicture>> cells_;
  std::vector<CPicture*> shown_;  // per cell, the picture it shows (its own or an earlier cell's)
  int32_t group_ = 0;
  int32_t page_ = 0;
  int32_t pageCount_ = 1;
};

}  // namespace tsumugi
