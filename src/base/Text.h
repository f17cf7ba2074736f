// Small text helpers shared by the list readers and the settings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tsumugi {

// Decimal text to a 32-bit integer as every list reader takes numbers (setup
// lists, initial variable values, tables): leading blanks, an optional sign,
// digits up to the first non-digit; 0 for no digits. A value beyond the 32-bit
// range is held to INT32_MIN or INT32_MAX, and a warning line on stderr (the
// error-report service's line) names the number and what it was read as.
int32_t TextToInt(std::string_view text);

// The range every number of a setup list is held to: far beyond any position,
// size, time, count or colour part a game gives, and small enough that sums
// and small multiples of such numbers stay within 32 bits.
inline constexpr int32_t kSetupNumberLimit = 1 << 20;
// A number of a setup list: TextToInt held to -kSetupNumberLimit..kSetupNumberLimit.
int32_t SetupTextToInt(std::string_view text);

// Fills the "%d" fields of a message that may come from a setup list with the
// numbers in order. Only "%d" (with optional flags and width) and "%%" are
// conversions; anything else is copied as it stands, so a list's text can never
// make the formatter read arguments that are not there.
std::string FormatNumbers(std::string_view format, std::initializer_list<int32_t> numbers);

// Puts the texts in place of the "%s" fields of a message, in order, as they
// stand (a text is never read as a format). Fields past the last text, and
// texts past the last field, are left as they are.
std::string FillTexts(std::string_view format, std::initializer_list<std::string_view> texts);

}  // namespace tsumugi
