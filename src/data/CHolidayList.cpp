/*
 * Converts the text list's tokens to integers once at load, so date queries scan a flat number
 * table and never go back to the list.
 */
#include "data/CHolidayList.h"


#include "base/Text.h"
#include "data/CNameList.h"

namespace tsumugi {

CHolidayList::CHolidayList() = default;
CHolidayList::~CHolidayList() = default;

int32_t CHolidayList::Load() {
  Release();
  list_ = std::make_unique<CNameList>();
  list_->LoadFile(kFileName, 0, 0);
  // Integer division drops a partial triple: 8 tokens give 2 triples, so 6 values are converted.
  tripleCount_ = list_->Count() / 3;
  // Room for one more triple than the file holds.
  table_.assign(3 * static_cast<size_t>(tripleCount_ + 1), 0);
  for (int32_t i = 0; i < 3 * tripleCount_; ++i) {
    const char* token = list_->GetName(i);
    table_[static_cast<size_t>(i)] = token ? TextToInt(token) : 0;
  }
  return tripleCount_;
}

void CHolidayList::Release() {
  table_.clear();
  tripleCount_ = 0;
  // Load calls this before any list exists, hence the null check.
  if (list_) list_->ReleaseWork();
  list_.reset();
}

int32_t CHolidayList::Value(int32_t i) const {
  return i >= 0 && i < 3 * tripleCount_ ? table_[static_cast<size_t>(i)] : 0;
}

int CHolidayList::IsHoliday(int32_t year, int32_t month, int32_t day) const {
  // The year must match too, so a yearly holiday needs one triple per year.
  for (int32_t t = 0; t < tripleCount_; ++t) {
    const int32_t* row = &table_[3 * static_cast<size_t>(t)];
    if (row[0] == year && row[1] == month && row[2] == day) return 1;
  }
  return 0;
}

}  // namespace tsumugi
