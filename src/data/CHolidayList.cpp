#include "data/CHolidayList.h"

#include <cstdlib>

#include "data/CNameList.h"

namespace tsumugi {

namespace {

// The decimal value of a token as the C library reads it (leading blanks and a
// sign allowed, the digits up to the first other character), held to int32.
int32_t DecimalValue(const char* text) {
  const long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

CHolidayList::CHolidayList() = default;
CHolidayList::~CHolidayList() = default;

int32_t CHolidayList::Load() {
  Release();
  list_ = std::make_unique<CNameList>();
  list_->LoadFile(kFileName, 0, 0);
  tripleCount_ = list_->Count() / 3;
  // Room for one more triple than the file holds.
  table_.assign(3 * static_cast<size_t>(tripleCount_ + 1), 0);
  for (int32_t i = 0; i < 3 * tripleCount_; ++i) table_[static_cast<size_t>(i)] = DecimalValue(list_->GetName(i));
  return tripleCount_;
}

void CHolidayList::Release() {
  table_.clear();
  tripleCount_ = 0;
  if (list_) list_->ReleaseWork();
  list_.reset();
}

int32_t CHolidayList::Value(int32_t i) const {
  return i >= 0 && i < 3 * tripleCount_ ? table_[static_cast<size_t>(i)] : 0;
}

int CHolidayList::IsHoliday(int32_t year, int32_t month, int32_t day) const {
  for (int32_t t = 0; t < tripleCount_; ++t) {
    const int32_t* row = &table_[3 * static_cast<size_t>(t)];
    if (row[0] == year && row[1] == month && row[2] == day) return 1;
  }
  return 0;
}

}  // namespace tsumugi
