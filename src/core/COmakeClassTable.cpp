/*
 * Keeps, for each mode, a row of numbers packing a companion mode and its flags, and answers
 * whether one mode is companion to another.
 */
#include "core/COmakeClassTable.h"

#include <algorithm>

namespace tsumugi {

void COmakeClassTable::Clear() { std::fill(&entries[0][0], &entries[0][0] + kRows * kEntriesPerRow, 0); }

const int32_t* COmakeClassTable::Row(int32_t mode) const {
  return mode >= 0 && mode < kRows ? entries[mode] : nullptr;
}

int32_t* COmakeClassTable::Row(int32_t mode) { return mode >= 0 && mode < kRows ? entries[mode] : nullptr; }

int32_t COmakeClassTable::CompanionMode(int32_t entry) {
  // Entry 1282 is 5 * 256 + 2 and names mode 5; 255 names none.
  const int32_t mode = entry / 256;  // rounds toward zero: negative entries name nothing
  return mode >= 1 && mode < kRows ? mode : 0;
}

int COmakeClassTable::HasCompanion(int32_t owner, int32_t mode) const {
  const int32_t* row = Row(owner);
  // Unusable entries decode to 0, so mode 0 must not reach the comparison.
  if (!row || mode <= 0) return 0;
  for (int32_t i = 0; i < kEntriesPerRow; ++i) {
    if (row[i] != 0 && CompanionMode(row[i]) == mode) return 1;
  }
  return 0;
}

}  // namespace tsumugi
