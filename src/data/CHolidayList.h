// The holiday table "zuq\saijitsu.xtx": a text list of decimal numbers taken
// three at a time as (year, month, day); numbers after the last whole triple
// are ignored.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tsumugi {

class CNameList;

class CHolidayList {
 public:
  static constexpr const char* kFileName = "zuq\\saijitsu.xtx";

  CHolidayList();
  ~CHolidayList();
  CHolidayList(const CHolidayList&) = delete;
  CHolidayList& operator=(const CHolidayList&) = delete;

  // Loads the file (a missing one shows the text list's message and leaves no
  // triples). Returns the triple count.
  int32_t Load();
  void Release();

  int32_t TripleCount() const { return tripleCount_; }
  // Value i of the table (triple i / 3, field i % 3); 0 out of range.
  int32_t Value(int32_t i) const;
  // 1 when (year, month, day) is a triple of the table.
  int IsHoliday(int32_t year, int32_t month, int32_t day) const;

 private:
  std::unique_ptr<CNameList> list_;
  int32_t tripleCount_ = 0;
  std::vector<int32_t> table_;
};

}  // namespace tsumugi
