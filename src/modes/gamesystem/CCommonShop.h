// Mode 48, "shop" (setup list "shop"): a paged, tabbed grid of items the
// player buys with points held in a script variable ("pointVarName"). The
// items come from the shop list (CItemList); which items are on sale, how many
// of each the player owns and the points are script variables, and a purchase
// writes straight back into them. Choosing a cell opens the detail plate with
// the item's description, "ok" to buy and "cancel" to put it back. The back
// button leaves; opened by a script user command it lets the script go on
// instead and the screen stays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modes/gamesystem/CItemGridScreen.h"

namespace tsumugi {

class CCommonButton;
class CNumberPrint;
class CPicture;

// One item the shop shows: its index in the table and what its variables said.
struct SShopEntry {
  int32_t item = 0;
  int32_t onSale = 0;
  int32_t owned = 0;
  int32_t selectable = 0;
  int32_t soldOut = 0;
};

class CCommonShop : public CItemGridScreenOf<SShopEntry> {
 public:
  static constexpr int32_t kModeNumber = 48;

  explicit CCommonShop(CGameCallBack* game);
  ~CCommonShop() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  int PrintAll() override;
  void End() override;

  int32_t Points() const { return points_; }
  bool Viewed(int32_t item) const;
  CCommonButton* OkButton() const { return ok_.get(); }
  CCommonButton* CancelButton() const { return cancel_.get(); }

 protected:
  std::string CellPicture(int32_t entry) const override;
  // An entry on sale that the limit and the points let the player choose.
  bool Choosable(int32_t entry) const override;
  void PrintCellExtras(int32_t k, int32_t entry, int32_t x, int32_t y) override;
  void MakeList() override;

 private:
  // points := the point variable's value (0 without one).
  void ReadPoints();
  // Buys the chosen entry's item when the limit and the points allow.
  void Buy();
  // Back to browsing on the current tab after a purchase or a cancel.
  void Rebuild();
  // The variable that holds item i's viewed bit, -1 for none.
  int32_t ViewedVar(int32_t item) const;

  int32_t canSelectLimit_ = 0;
  int32_t canSelectNoPoint_ = 0;
  const char* notAppearName_ = nullptr;
  int32_t pointVar_ = -1;
  int32_t points_ = 0;
  int32_t newMarkFlag_ = 0, newMarkX_ = 0, newMarkY_ = 0;
  int32_t soldOutFlag_ = 0, soldOutX_ = 0, soldOutY_ = 0;
  std::unique_ptr<CPicture> newMark_;
  std::unique_ptr<CPicture> soldOut_;
  std::unique_ptr<CNumberPrint> gamePoint_;
  std::unique_ptr<CNumberPrint> pricePoint_;
  int32_t gamePointX_ = 400, gamePointY_ = 550;
  int32_t pricePointX_ = 50, pricePointY_ = 0;
  std::vector<int32_t> viewedVars_;  // one per block of 32 items
  std::vector<uint8_t> viewed_;      // per item, as of the last entry
  std::unique_ptr<CCommonButton> ok_;
  std::unique_ptr<CCommonButton> cancel_;
};

}  // namespace tsumugi
