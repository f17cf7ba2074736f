// The optional modes: screens that a game must switch on with "%sIsDefault"
// (they are disabled otherwise) and that then also answer to a script command
// of their own name. A fixed table of 21 rows, each a mode number and a name.
#pragma once

#include <cstdint>

namespace tsumugi {

inline constexpr int32_t kOptionalModeRows = 21;

// The rows up to the table's end row, counted (the count the game keeps).
int32_t CountOptionalModes();
// The mode number of row 0 ... count - 1; 0 outside.
int32_t GetOptionalModeNumber(int32_t row);
// The name of row 0 ... count - 1; null outside.
const char* GetOptionalModeName(int32_t row);

}  // namespace tsumugi
