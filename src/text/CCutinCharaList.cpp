/*
 * Turns the flat token list of the cut-in file into numeric records, filled once in the
 * constructor. Names are not copied: GetName goes back to the token list on each call, so that
 * list is kept as long as the records and Release drops both. Lookups outside the records answer
 * with an error name, zeros or a shared default record.
 */
#include "text/CCutinCharaList.h"

#include <cstdint>

#include "base/Text.h"
#include "data/CNameList.h"

namespace tsumugi {
namespace {

// "エラー" in code page 932.
constexpr const char kErrorName[] = "\x83\x47\x83\x89\x81\x5B";

const SCutinChara kNoRecord{};

int32_t Decimal(const CNameList& list, int slot) {
  const char* token = list.GetName(slot);
  if (!token) return 0;
  return TextToInt(token);
}

}  // namespace

CCutinCharaList::CCutinCharaList() {
  list_ = new CNameList();
  list_->LoadFile("spt\\cutinChara.xtx", 0, 0);
  // The division drops an incomplete last record: 40 tokens give count 2, the heading and one
  // character.
  count = list_->Count() / kRecordTokens;
  if (count <= 0) {
    count = 0;
    return;
  }
  entries = std::make_unique<SCutinChara[]>(static_cast<size_t>(count));
  // Starts at 1, so entry 0 keeps the struct's default values and the heading is never parsed as
  // numbers.
  for (int k = 1; k < count; ++k) {
    const CNameList& l = *list_;
    const int t = k * kRecordTokens;
    SCutinChara& e = entries[k];
    e.textX = Decimal(l, t + 2);
    e.textY = Decimal(l, t + 3);
    e.stepX = Decimal(l, t + 4);
    e.stepY = Decimal(l, t + 5);
    e.windowNumber = Decimal(l, t + 6);
    e.marginX = Decimal(l, t + 7);
    e.marginY = Decimal(l, t + 8);
    e.boxR = Decimal(l, t + 9);
    e.boxG = Decimal(l, t + 10);
    e.boxB = Decimal(l, t + 11);
    e.boxPercent = Decimal(l, t + 12);
    e.fontSizeDelta = Decimal(l, t + 13);
  }
}

CCutinCharaList::~CCutinCharaList() { Release(); }

const char* CCutinCharaList::GetName(int index) const {
  if (count < 2 || index < 1 || index >= count || !list_) return kErrorName;
  const char* name = list_->GetName(index * kRecordTokens);
  return name ? name : kErrorName;
}

void CCutinCharaList::GetOffset(int index, int32_t* x, int32_t* y) const {
  const SCutinChara& e = GetEntry(index);
  const bool known = index >= 1 && index < count;
  if (x) *x = known ? e.textX - e.marginX : 0;
  if (y) *y = known ? e.textY - e.marginY : 0;
}

const SCutinChara& CCutinCharaList::GetEntry(int index) const {
  return index >= 1 && index < count && entries ? entries[index] : kNoRecord;
}

void CCutinCharaList::Release() {
  entries.reset();
  count = 0;
  delete list_;
  list_ = nullptr;
}

}  // namespace tsumugi
