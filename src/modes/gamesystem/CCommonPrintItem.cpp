#include "modes/gamesystem/CCommonPrintItem.h"

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "modes/gamesystem/CItemList.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {

CCommonPrintItem::CCommonPrintItem(CGameCallBack* game) : CItemGridScreenOf(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "PrintItem", 256);
  items_ = std::make_unique<CItemList>();
  items_->LoadHeldList();
  ReadGridSetup({"haveitemType", 3, "ta_noitem", "ta_haveitem_plate", "ta_haveitem_cursor"});
  suffix_ = SetupTextOr(this, "suffix", "_2");
  // Every record names its level variable.
  for (int32_t i = 0; i < items_->Count(); ++i) {
    CItemList::SHeldItem* item = items_->HeldItem(i);
    item->levelVar = ScriptVarNumber(game_, item->levelVarName);
  }
  FinishGridSetup();
}

CCommonPrintItem::~CCommonPrintItem() { CCommonPrintItem::End(); }

void CCommonPrintItem::End() {
  entries_.clear();
  CItemGridScreen::End();
}

void CCommonPrintItem::MakeList() {
  entries_.clear();
  for (int32_t j = 0; j < items_->Count(); ++j) {
    const CItemList::SHeldItem* item = items_->HeldItem(j);
    if (InTab(item->kind, tab_)) entries_.push_back(SEntry{j, ReadScriptVar(game_, item->levelVar)});
  }
  StartPaging();
}

const char* CCommonPrintItem::LevelName(int32_t entry) const {
  const SEntry& e = entries_[static_cast<size_t>(entry)];
  const CItemList::SHeldItem* item = items_->HeldItem(e.item);
  if (!item) return FixedText(EFixedText::kItemErrorName).c_str();
  // A level outside the record's 16 levels (a script value) has no name.
  return e.level >= 0 && e.level < CItemList::kLevels ? item->levelName[static_cast<size_t>(e.level)] : nullptr;
}

std::string CCommonPrintItem::CellPicture(int32_t entry) const {
  const SEntry& e = entries_[static_cast<size_t>(entry)];
  const CItemList::SHeldItem* item = items_->HeldItem(e.item);
  if (e.level <= 0 || !item) return noItemName_;
  return e.level == 1 ? std::string(item->picture) : std::string(item->picture) + suffix_;
}

bool CCommonPrintItem::Choosable(int32_t entry) const { return entries_[static_cast<size_t>(entry)].level > 0; }

int CCommonPrintItem::Calcu() {
  if (!game_) return -1;
  // The back and page buttons, chosen or not: back first closes the plate.
  if (StepBackAndPager() == 0) {
    // Opened by a script user command with no mode to go back to, the screen
    // lets the script go on instead, as the shop does; otherwise the script
    // would wait for ever.
    if (chosen_ < 0) return LeaveOrResume(returnMode_ <= 0 && UserCommandMark());
    chosen_ = -1;
    ResetBackAndPager();
    return -1;
  }
  // The cursor over held items while nothing is chosen; a click chooses.
  if (chosen_ < 0) {
    if (const int32_t e = StepCursor(); e >= 0) chosen_ = e;
  }
  // The tabs.
  StepTabs();
  return -1;
}

void CCommonPrintItem::PrintCellExtras(int32_t, int32_t entry, int32_t x, int32_t y) {
  PrintText(int64_t{x} + nameX_, int64_t{y} + nameY_, LevelName(entry), nameFontSize_, nameColour_);
}

int CCommonPrintItem::Print() {
  if (PrintGrid(true) && chosen_ >= 0) {
    const SEntry& e = entries_[static_cast<size_t>(chosen_)];
    const CItemList::SHeldItem* item = items_->HeldItem(e.item);
    // A level outside 0-15 has no description.
    const bool known = item && e.level >= 0 && e.level < CItemList::kLevels;
    PrintPlate(known ? item->lines[static_cast<size_t>(e.level)].data() : nullptr,
               known ? item->lineCount[static_cast<size_t>(e.level)] : 0);
  }
  PrintOverParts();
  return -1;
}

int CCommonPrintItem::PrintAll() { return Print(); }

}  // namespace tsumugi
