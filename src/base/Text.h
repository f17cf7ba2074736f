// Small text helpers shared by the list readers and the settings.
#pragma once

#include <cstdint>
#include <string_view>

namespace tsumugi {

// Decimal text to a 32-bit integer as the setup lists read numbers: leading
// blanks, an optional sign, digits up to the first non-digit; 0 for no digits.
// Values beyond the 32-bit range are clamped to it.
int32_t TextToInt(std::string_view text);

}  // namespace tsumugi
