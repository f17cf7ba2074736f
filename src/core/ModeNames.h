// The mode-name table: the name of every screen by its mode number 1-99, the
// lookups both ways, and the process-wide number of the mode that runs (named
// by the picture loader's missing-file box).
#pragma once

#include <cstdint>
#include <string_view>

namespace tsumugi {

inline constexpr int32_t kModeNumberCount = 100;  // mode numbers 0-99; 0 is never a mode
inline constexpr int32_t kModeNameSize = 32;      // bytes per name, the NUL included

// The mode number whose name equals text without regard to letter case (the
// first among 1-99); otherwise text read as a decimal number (0 when it is none).
int32_t GetModeNumber(std::string_view text);
// The name of mode n; the empty name for numbers without a name or outside 0-99.
const char* GetModeName(int32_t n);

// The process-wide current mode number; 0 until a mode is made or entered.
int32_t ProcessModeNumber();
void SetProcessModeNumber(int32_t n);

}  // namespace tsumugi
