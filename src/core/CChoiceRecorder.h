// The choice recorder of the automatic debug mode ("autoDebugMode"): two tables
// of 1024 entries that the choice screen fills while the game walks its choices
// by itself, and the choice log "selectlog.txt" in the game folder. Making a
// recorder appends a line with the local date and time to the log; at the end
// of a run the script runner appends the choices taken.
//
// The log only ever grows, yet a crash while it is written must not leave it
// cut: every append writes the whole new file through the atomic writer.
#pragma once

#include <cstdint>
#include <string>

#include "host/Clock.h"

namespace tsumugi {

class CChoiceRecorder {
 public:
  static constexpr int32_t kCapacity = 1024;

  // Capacity 1024, counters 0, both tables made (zeroed); the date line of the
  // host clock's local time appended to the log.
  CChoiceRecorder();
  ~CChoiceRecorder();
  CChoiceRecorder(const CChoiceRecorder&) = delete;
  CChoiceRecorder& operator=(const CChoiceRecorder&) = delete;

  // Frees the second table, then the first, and nulls both; safe twice.
  void Release();

  // Stores one choice at the count and counts it: the first table's value and
  // the choice number taken (0-based). A full recorder (or a released one)
  // keeps what it has and returns 0; otherwise 1.
  int Record(int32_t firstValue, int32_t choice);

  // Appends "\r\nSELECT:" and "-[n] " for every recorded choice (n the choice
  // number + 1) to the log; true when the log was written whole.
  bool WriteChoices() const;

  int32_t capacity = kCapacity;
  int32_t count = 0;
  int32_t counterA = 0;
  int32_t counterB = 0;
  int32_t* firstTable = nullptr;
  int32_t* secondTable = nullptr;
};

// The log's file name.
inline constexpr const char* kChoiceLogName = "selectlog.txt";

// "\n%d年 %d月 %d日 %d:%d:%d\n" of the time, in code page 932.
std::string ChoiceLogDateLine(const SLocalTime& time);

// Appends bytes to a file of the game folder: the old contents (none when the
// file is missing) and the new bytes are written as one new file through the
// atomic writer, so the file is always either the old one or the longer one.
// False, with the old file kept, when it cannot be read or written, or when
// a symbolic link stands at its name (a link is neither read nor written
// through).
bool AppendFileAtomically(const char* nameCp932, const std::string& bytes);

}  // namespace tsumugi
