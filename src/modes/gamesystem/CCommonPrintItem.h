// Mode 47, "printitem" (setup list "PrintItem"): the items the player can hold
// on a paged, tabbed grid, each shown by its level (the value of its script
// variable, 0 = not held), with a detail plate that shows the chosen item's
// description for its level. Items and levels come from the held-item list
// (CItemList). The screen changes nothing; the back button first closes the
// plate, then leaves for the return mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modes/gamesystem/CItemGridScreen.h"

namespace tsumugi {

// One item the owned-items screen shows: its index in the table and its level.
struct SHeldItemEntry {
  int32_t item = 0;
  int32_t level = 0;
};

class CCommonPrintItem : public CItemGridScreenOf<SHeldItemEntry> {
 public:
  static constexpr int32_t kModeNumber = 47;

  explicit CCommonPrintItem(CGameCallBack* game);
  ~CCommonPrintItem() override;

  int Calcu() override;
  int Print() override;
  int PrintAll() override;
  void End() override;

  // The name of an entry at its level; none for a level outside 0-15 or an
  // item outside the table ("エラー" then).
  const char* LevelName(int32_t entry) const;

 protected:
  std::string CellPicture(int32_t entry) const override;
  // A held item (level above 0).
  bool Choosable(int32_t entry) const override;
  void PrintCellExtras(int32_t k, int32_t entry, int32_t x, int32_t y) override;
  void MakeList() override;

 private:
  const char* suffix_ = nullptr;
};

}  // namespace tsumugi
