// The companion-mode table: per mode number a row of 32 entries naming the
// modes whose logic and drawing run beside it. An entry is 0 (none) or
// companion mode number * 256 + flags. Filled only from a loaded save slot
// (chunk "OMAKECLASS"); cleared when the game is made.
#pragma once

#include <cstdint>

namespace tsumugi {

class COmakeClassTable {
 public:
  static constexpr int32_t kRows = 100;
  static constexpr int32_t kEntriesPerRow = 32;
  static constexpr int32_t kRunLogic = 0x02;
  static constexpr int32_t kRunPrint = 0x04;
  static constexpr int32_t kLogicInFade = 0x20;
  static constexpr int32_t kPrintInFade = 0x40;

  explicit COmakeClassTable(int32_t useExtClass = 0) : useExtClass(useExtClass) {}

  // Sets all entries to 0.
  void Clear();
  // The row of mode n, or null when n is outside 0-99.
  const int32_t* Row(int32_t mode) const;
  int32_t* Row(int32_t mode);
  // The mode an entry names: entry / 256 when that is 1-99, else 0.
  static int32_t CompanionMode(int32_t entry);
  // 1 when mode is a companion in the row of owner, else 0.
  int HasCompanion(int32_t owner, int32_t mode) const;

  int32_t entries[kRows][kEntriesPerRow] = {};
  int32_t useExtClass = 0;  // "useExtClass": re-entry after a load starts the companions
};

}  // namespace tsumugi
