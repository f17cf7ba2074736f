/*
 * Steps and draws a shop screen from cached copies of script variables. Init reads the viewed bits
 * and the points, MakeList turns the items of the current tab into entries, and Calcu and the
 * drawing work from those entries. chosen_ splits the work in two: below 0 the player browses the
 * grid, otherwise it indexes entries_ and the plate with its two buttons is open. Buy writes to
 * the script variables, so Rebuild must follow it, because the entries still hold the old counts.
 */
#include "modes/gamesystem/CCommonShop.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/CItemList.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace {

// Clamps instead of wrapping: 2147483650 becomes 2147483647. Callers must widen to 64 bits before
// they add, or the sum overflows before it gets here.
int32_t Clip32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// An item's variable: names beginning with "@" stand for none.
int32_t ItemVar(CGameCallBack* game, const char* name) {
  return name && name[0] != '@' ? ScriptVarNumber(game, name) : -1;
}

// A null name gives a null picture. PrintCellExtras therefore tests both the pointer and its
// loaded flag before drawing.
std::unique_ptr<CPicture> OptionalPicture(const char* name) {
  if (!name) return nullptr;
  auto picture = std::make_unique<CPicture>();
  LoadNamedPicture(picture.get(), "sys\\", name);
  return picture;
}

}  // namespace

CCommonShop::CCommonShop(CGameCallBack* game) : CItemGridScreenOf(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "shop", 256);
  items_ = std::make_unique<CItemList>();
  // The table must be loaded before the loops below, which take their bounds from its count.
  items_->LoadShopList(SetupIntOr(this, "angouFlag", 1));
  GetSetupInt(&canSelectLimit_, "canSelectLimit");
  GetSetupInt(&canSelectNoPoint_, "canSelectNoPoint");
  notAppearName_ = SetupTextOr(this, "notAppearName", "ta_noshopitem");
  ReadGridSetup({"shopitemType", 5, "ta_noshopitem", "ta_shopitem_plate", "ta_shopitem_cursor"});
  pointVar_ = ScriptVarNumber(game_, SetupTextOr(this, "pointVarName", FixedText(EFixedText::kShopPointVarName).c_str()));
  GetSetupInt(&newMarkFlag_, "newMarkPrintFlag");
  GetSetupInt(&newMarkX_, "newMarkPrintX");
  GetSetupInt(&newMarkY_, "newMarkPrintY");
  newMark_ = OptionalPicture(SetupTextOr(this, "filenameNewMark", nullptr));
  GetSetupInt(&soldOutFlag_, "soldOutPrintFlag");
  GetSetupInt(&soldOutX_, "soldoutPrintX");
  GetSetupInt(&soldOutY_, "soldoutPrintY");
  soldOut_ = OptionalPicture(SetupTextOr(this, "filenameSoldOut", nullptr));
  gamePoint_ = std::make_unique<CNumberPrint>();
  gamePoint_->Load(setupList_, SetupTextOr(this, "gamePoint", "gamePoint"));
  pricePoint_ = std::make_unique<CNumberPrint>();
  pricePoint_->Load(setupList_, SetupTextOr(this, "pricePoint", "pricePoint"));
  GetSetupInt(&gamePointX_, "gamePointPrintX");
  GetSetupInt(&gamePointY_, "gamePointPrintY");
  GetSetupInt(&pricePointX_, "pricePointPrintX");
  GetSetupInt(&pricePointY_, "pricePointPrintY");
  const int32_t count = items_->Count();
  // One variable name is read for each started block of 32 items: 32 items need only appearVar1,
  // 40 items need appearVar1 and appearVar2.
  for (int32_t b = 0; b * 32 < count; ++b) {
    char key[32];
    std::snprintf(key, sizeof key, "appearVar%d", b + 1);
    viewedVars_.push_back(ScriptVarNumber(game_, SetupTextOr(this, key, nullptr)));
  }
  for (int32_t i = 0; i < count; ++i) {
    CItemList::SShopItem* item = items_->ShopItem(i);
    // The names are resolved to variable numbers once here; MakeList and Buy then use only the
    // numbers, with -1 for no variable.
    item->saleVar = ItemVar(game_, item->saleVarName);
    item->ownedVar = ItemVar(game_, item->ownedVarName);
  }
  ok_ = std::make_unique<CCommonButton>(setupList_, SetupTextOr(this, "ok", "ok"));
  ok_->picture = GetCommonPicture(3);
  cancel_ = std::make_unique<CCommonButton>(setupList_, SetupTextOr(this, "cancel", "cancel"));
  cancel_->picture = GetCommonPicture(4);
  FinishGridSetup();
}

// The qualified call names this class's own End, as virtual dispatch in a destructor would not
// reach a derived one anyway.
CCommonShop::~CCommonShop() { CCommonShop::End(); }

void CCommonShop::End() {
  ok_.reset();
  cancel_.reset();
  newMark_.reset();
  soldOut_.reset();
  gamePoint_.reset();
  pricePoint_.reset();
  entries_.clear();
  CItemGridScreen::End();
}

// Item 37 lies in block 37 / 32 = 1, so its variable is the second one. The test for a negative
// item is needed because -1 / 32 is 0 in C++ and would pass as the first block.
int32_t CCommonShop::ViewedVar(int32_t item) const {
  const int32_t block = item / 32;
  return item >= 0 && block < static_cast<int32_t>(viewedVars_.size()) ? viewedVars_[static_cast<size_t>(block)] : -1;
}

bool CCommonShop::Viewed(int32_t item) const {
  return item >= 0 && item < static_cast<int32_t>(viewed_.size()) && viewed_[static_cast<size_t>(item)];
}

void CCommonShop::ReadPoints() { points_ = ReadScriptVar(game_, pointVar_); }

// Rebuilds the entries from the current script values, but compares prices with the cached
// points_, so ReadPoints or Buy must have brought that up to date first.
void CCommonShop::MakeList() {
  entries_.clear();
  for (int32_t j = 0; j < items_->Count(); ++j) {
    const CItemList::SShopItem* item = items_->ShopItem(j);
    if (!InTab(item->kind, tab_)) continue;
    SEntry e;
    // Filtering by tab makes entry and item indexes differ; the table index is kept here for every
    // later lookup.
    e.item = j;
    e.onSale = ReadScriptVar(game_, item->saleVar);
    e.owned = ReadScriptVar(game_, item->ownedVar);
    // An item that is not on sale still gets an entry and so keeps its place in the list; it just
    // cannot be selected.
    e.selectable = e.onSale > 0;
    // The limit counts only when it is above 0 and there is a variable for the owned count. With a
    // limit of 3, owning 3 marks the entry sold out, and canSelectLimit_ decides whether it can
    // still be opened.
    if (item->ownedVar >= 0 && item->limit > 0 && e.owned >= item->limit) {
      e.soldOut = 1;
      e.selectable = e.onSale > 0 && canSelectLimit_ != 0;
    }
    // This comes last so that missing points overrule the choice made for sold-out items.
    if (!canSelectNoPoint_ && points_ < item->price) e.selectable = 0;
    entries_.push_back(e);
  }
  StartPaging();
}

std::string CCommonShop::CellPicture(int32_t entry) const {
  const SEntry& e = entries_[static_cast<size_t>(entry)];
  const CItemList::SShopItem* item = items_->ShopItem(e.item);
  return e.onSale < 1 || !item ? noItemName_ : item->picture;
}

bool CCommonShop::Choosable(int32_t entry) const { return entries_[static_cast<size_t>(entry)].selectable != 0; }

int CCommonShop::Init() {
  if (!game_) return 0;
  viewed_.assign(static_cast<size_t>(items_->Count()), 0);
  for (int32_t i = 0; i < items_->Count(); ++i) {
    const int32_t var = ViewedVar(i);
    const uint32_t bit = 1u << (i % 32);
    // Without a variable the item counts as viewed and never gets the new mark. The bit is the
    // item's place in its block, 37 % 32 = 5 for item 37.
    viewed_[static_cast<size_t>(i)] = var < 0 || (static_cast<uint32_t>(ReadScriptVar(game_, var)) & bit) != 0;
  }
  // The points are read before the base class starts, so that any list built from here on compares
  // prices with the current value.
  ReadPoints();
  CItemGridScreen::Init();
  for (CCommonButton* b : {ok_.get(), cancel_.get()}) {
    b->Init();
    ReloadButtonSheet(b);
  }
  return 0;
}

// Checks the limit and the points again by itself and returns without writing anything if either
// fails, whatever state the ok button was in.
void CCommonShop::Buy() {
  const CItemList::SShopItem* item = chosen_ >= 0 && chosen_ < EntryCount()
                                         ? items_->ShopItem(entries_[static_cast<size_t>(chosen_)].item)
                                         : nullptr;
  if (!item) return;
  // The count is read afresh, not taken from the entry, so the limit test and the increment use
  // the variable's present value.
  const int32_t owned = ReadScriptVar(game_, item->ownedVar);
  if (item->limit > 0 && item->ownedVar >= 0 && owned >= item->limit) return;
  if (points_ < item->price) return;
  // Counts and points are summed in 64 bits and clipped: no script value
  // overflows them.
  WriteScriptVar(game_, item->ownedVar, Clip32(int64_t{owned} + 1));
  if (pointVar_ >= 0) {
    // The points are read again so that the price comes off the variable's current value; 500
    // points and a price of 120 leave 380. The result is held at 0 or above.
    ReadPoints();
    points_ = Clip32(std::max<int64_t>(0, int64_t{points_} - item->price));
    WriteScriptVar(game_, pointVar_, points_);
  }
}

void CCommonShop::Rebuild() { ShowTab(tab_); }

int CCommonShop::Calcu() {
  if (!game_) return -1;
  // Browsing: the back and page buttons.
  if (chosen_ < 0) {
    // Opened by the script, it goes on and the screen stays.
    if (StepBackAndPager() == 0) return LeaveOrResume(UserCommandMark());
  } else {
    // Chosen: "cancel" first, then "ok".
    const int32_t okItem = DecodeButtonResult(ok_->Calcu(input_));
    const int32_t cancelItem = DecodeButtonResult(cancel_->Calcu(input_));
    if (cancelItem >= 0 || okItem >= 0) {
      // If both buttons answer in the same step, cancel wins and nothing is bought.
      if (cancelItem < 0) Buy();
      // A purchase changes the owned count and the points, and with them soldOut and selectable,
      // so the list is made again in both cases.
      Rebuild();
      return -1;
    }
  }
  // The cursor follows the pointer over selectable cells while browsing;
  // a click chooses the cell under it.
  if (chosen_ < 0) {
    if (const int32_t e = StepCursor(); e >= 0) {
      chosen_ = e;
      const SEntry& entry = entries_[static_cast<size_t>(e)];
      const CItemList::SShopItem* item = items_->ShopItem(entry.item);
      const int32_t var = ViewedVar(entry.item);
      if (var >= 0) {
        // Choosing an item sets its viewed bit in the script variable at once. viewed_ is filled
        // only in Init, so the new mark stays on the cell until the screen is entered again. The
        // work is done unsigned because item 31 uses the top bit.
        const uint32_t bits = static_cast<uint32_t>(ReadScriptVar(game_, var)) | (1u << (entry.item % 32));
        WriteScriptVar(game_, var, static_cast<int32_t>(bits));
      }
      // canSelectLimit_ and canSelectNoPoint_ can let the player open an item that cannot be
      // bought. Its description is then shown with ok disabled: 200 points against a price of 300,
      // for example.
      const bool full = item->ownedVar >= 0 && item->limit > 0 && entry.owned >= item->limit;
      ok_->SetEnabled(points_ >= item->price && !full ? 1 : 0);
      ok_->Init();
      cancel_->Init();
    }
  }
  // The tabs.
  StepTabs();
  return -1;
}

void CCommonShop::PrintCellExtras(int32_t, int32_t entry, int32_t x, int32_t y) {
  const SEntry& e = entries_[static_cast<size_t>(entry)];
  const CItemList::SShopItem* item = items_->ShopItem(e.item);
  // An index without a table item shows the error name and gets no price; an entry with a sale
  // value of 0 shows notAppearName_ but still prints its price.
  const char* name = !item ? FixedText(EFixedText::kItemErrorName).c_str() : e.onSale == 0 ? notAppearName_ : item->name;
  PrintText(int64_t{x} + nameX_, int64_t{y} + nameY_, name, nameFontSize_, nameColour_);
  if (item && pricePoint_) pricePoint_->Print(Clip32(int64_t{x} + pricePointX_), Clip32(int64_t{y} + pricePointY_), item->price);
  if (newMarkFlag_ && newMark_ && newMark_->loaded && !Viewed(e.item)) {
    newMark_->PutAll(Clip32(int64_t{x} + newMarkX_), Clip32(int64_t{y} + newMarkY_), 1);
  }
  if (soldOutFlag_ && soldOut_ && soldOut_->loaded && e.soldOut) {
    soldOut_->PutAll(Clip32(int64_t{x} + soldOutX_), Clip32(int64_t{y} + soldOutY_), 1);
  }
}

int CCommonShop::Print() {
  // The buying plate's buttons lie over the plate: while it is open, every
  // frame is drawn whole.
  if (chosen_ >= 0) RequestFullRedraw();
  // The grid is told whether the player is browsing. When it returns false, the plate, its buttons
  // and the points are skipped and only the over parts are drawn.
  if (!PrintGrid(chosen_ < 0)) {
    PrintOverParts();
    return -1;
  }
  if (chosen_ >= 0) {
    const CItemList::SShopItem* item = items_->ShopItem(entries_[static_cast<size_t>(chosen_)].item);
    PrintPlate(item ? item->lines.data() : nullptr, item ? item->lineCount : 0);
    ok_->Print();
    cancel_->Print();
  }
  // Prints the cached points_, which Buy has already lowered, so the new total shows without
  // another read.
  if (gamePoint_) gamePoint_->Print(gamePointX_, gamePointY_, points_);
  PrintOverParts();
  return -1;
}

int CCommonShop::PrintAll() { return Print(); }

}  // namespace tsumugi
