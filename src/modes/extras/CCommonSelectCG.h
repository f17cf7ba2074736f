// Mode 17, "selectcg": the CG gallery of one character, a paged grid of
// thumbnails. An item is a run of CG list cells: a cell whose text does not
// begin "@" and the "@" cells (its variants) after it. An item of which a
// picture has been seen can be picked; the viewer (mode 23) then opens on its
// first seen picture. Items show their seen and total picture counts, the
// character its seen percentage. Setup list "SelectCG".
//
// The item tables of every character are built once, at construction, and
// answer the game's question which item holds a cell (GetCGBlockIndex).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modes/extras/CCommonGalleryGrid.h"

namespace tsumugi {

class CCGList;
class CNumberPrint;
class CPicture;

class CCommonSelectCG : public CCommonGalleryGrid {
 public:
  static constexpr int32_t kModeNumber = 17;
  static constexpr int32_t kViewerMode = 23;
  // Cell states of a page.
  static constexpr int32_t kCoverOnly = 0;
  static constexpr int32_t kDimmed = 1;
  static constexpr int32_t kSeen = 2;

  explicit CCommonSelectCG(CGameCallBack* game);
  ~CCommonSelectCG() override;

  int Init() override;
  void End() override;

  // The item of character chara that holds cell; 0 when there is none.
  int32_t ItemOf(int32_t chara, int32_t cell) const;
  // The item tables: the items of a character and the first cell of each
  // (index ItemCountOf(chara) is the cell count).
  int32_t CharaCount() const { return static_cast<int32_t>(firstCells_.size()); }
  int32_t ItemCountOf(int32_t chara) const;
  int32_t FirstCell(int32_t chara, int32_t item) const;
  // Seen pictures of an item of the current character.
  int32_t SeenVariants(int32_t item) const;

 protected:
  int32_t ItemCount() const override { return ItemCountOf(chara_); }
  bool ItemPickable(int32_t item) const override { return SeenVariants(item) >= 1; }
  void BuildCells() override;
  void PrintCellContent(int32_t cell, int32_t x, int32_t y) override;
  int StartChosen() override;

 private:
  // The first seen cell of an item of the current character, else its first cell.
  int32_t FirstSeenCell(int32_t item) const;
  int32_t CellsOf(int32_t item) const;
  bool CellSeen(int32_t cell) const;

  CCGList* cgList_ = nullptr;  // the game's
  // Per character: the first cell of every item, then the cell count.
  std::vector<std::vector<int32_t>> firstCells_;
  std::vector<uint8_t> seen_;          // the current character's cells
  std::vector<int32_t> seenVariants_;  // per item of the current character
  std::vector<int32_t> animeFlags_;    // per page cell
  int32_t currentCG_ = 0;
  int32_t animePrintFlag_ = 0;
  CPicture* animeMark_ = nullptr;  // system picture
  int32_t differencePrintFlag_ = 1;
  int32_t differencePrintByGetFlag_ = 0;
  int32_t differencePrintX_ = 0;
  int32_t differencePrintY_ = 0;
  std::unique_ptr<CNumberPrint> countPrinter_;
};

}  // namespace tsumugi
