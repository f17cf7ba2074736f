// The on-screen error lines: the last 20 lines of trouble reported while the
// game runs (voices that failed to load, the script's debug prints, the build
// stamps), oldest first. The frame draws them in debug mode.
#pragma once

#include <cstdint>

namespace tsumugi {

class CErrorLines {
 public:
  static constexpr int32_t kMaxLines = 20;
  static constexpr int32_t kLineSize = 256;
  // A line keeps at most this many bytes, cut at a character boundary, and at
  // least two terminating NUL bytes.
  static constexpr int32_t kMaxTextBytes = 254;

  // Appends one line; with 20 held the oldest is dropped first. A null text
  // adds an empty line.
  void Add(const char* text);
  void Clear();

  int32_t Count() const { return count_; }
  // Line i, 0 the oldest; null outside 0 ... count - 1.
  const char* Line(int32_t i) const;

 private:
  int32_t count_ = 0;
  char lines_[kMaxLines][kLineSize] = {};
};

}  // namespace tsumugi
