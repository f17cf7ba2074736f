// The result table: 1024 integers kept in the save folder as "result.sav"
// (1024 little-endian int32, 4096 bytes, no header), with a read-only default
// "result.org" beside it that is never written. Used by the script functions
// "setresult" and "getresult" and the results screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/CUnreadableFile.h"

namespace tsumugi {

class CResultData {
 public:
  static constexpr int32_t kRows = 1024;
  static constexpr int32_t kColumns = 1;
  static constexpr int32_t kFileSize = kRows * kColumns * 4;

  CResultData() = default;
  // Frees the values without saving (Release saves).
  ~CResultData() = default;
  CResultData(const CResultData&) = delete;
  CResultData& operator=(const CResultData&) = delete;

  // All values 0 and the changed flag set, then "result.sav" or else
  // "result.org" read over them (a short file fills from its start); a file
  // read clears the changed flag, so only a table found nowhere is written at
  // release. A "result.sav" that stands there but cannot be read is read as a
  // missing one, the player is told, and no save writes over it.
  void Load();
  // Index 0 ... 1023: value := v and the changed flag set; any other index
  // changes nothing.
  void Set(int32_t index, int32_t value);
  // The value, 0 outside 0 ... 1023 (and before Load).
  int32_t Get(int32_t index) const;
  // Writes "result.sav" whole through a temporary file: 1 when written (the
  // changed flag cleared), 0 when not or left out (the old file and the flag
  // kept).
  int Save();
  // Save when changed, then frees the values.
  void Release();

  int IsChanged() const { return changed_; }
  // The last file name formed ("<save folder>\result.sav" or ".org").
  const std::string& Path() const { return path_; }

 private:
  std::string FileName(const char* extension);

  std::vector<int32_t> values_;
  int32_t rows_ = 0;
  int32_t columns_ = 0;
  int32_t changed_ = 0;
  const char* name_ = "result";
  std::string path_;
  // "result.sav" could not be read at Load: no save writes over it.
  CUnreadableFile unreadable_;
};

}  // namespace tsumugi
