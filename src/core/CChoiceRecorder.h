// The choice recorder of the automatic debug mode ("autoDebugMode"): two tables
// of 1024 entries that the choice screen fills while the game walks its choices
// by itself, and the choice log "selectlog.txt" in the game folder. Making a
// recorder appends a line with the local date and time to the log; at the end
// of a run the script runner appends the choices taken.
//
// The log only ever grows: each line is appended at its end, so an append
// costs its own bytes however long the log has grown, and what the log held
// is never read nor rewritten.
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

// Appends bytes at the end of a file of the game folder (made when missing),
// as OpenFile opens one with mode "ab": in its held folder, never through a
// symbolic link at its name, nor into a file with other names (hard links) or
// a read-only one. An append that fails part way is cut back, so the file
// ends as it did. False, with the file as it was, when it cannot be opened
// or written.
bool AppendToLog(const char* nameCp932, const std::string& bytes);

}  // namespace tsumugi
