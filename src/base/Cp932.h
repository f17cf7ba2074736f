// Code page 932 text: the engine keeps every game text as code page 932 bytes and
// converts only at the host seam (window title, message boxes, fonts, host paths).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/CKeyedHash.h"

namespace tsumugi {

// The first byte of a double-byte character. The byte after it is a trail byte
// and is never a separator, a backslash or a letter to fold.
inline bool IsCp932LeadByte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }

// Converts through glibc's "CP932" converter. nullopt when the input cannot be
// converted (a broken double-byte pair, a character code page 932 lacks).
std::optional<std::string> Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

// For display only: bytes that do not convert become '?'.
std::string Cp932ToUtf8Lossy(std::string_view cp932);

// ASCII letters folded to small letters at character starts only; trail bytes
// (which may be 0x41-0x5A) stay as they are.
std::string Cp932AsciiLower(std::string_view cp932);
bool Cp932EqualsNoCase(std::string_view a, std::string_view b);
// The keyed hash (CKeyedHash) of the same folding: texts that
// Cp932EqualsNoCase finds equal hash alike under one key.
uint64_t Cp932NoCaseHash(std::string_view cp932, const SHashKey& key);
// The order of the same folding, bytes compared unsigned (a shorter text that
// starts the longer one comes first): below 0, 0 or above 0.
int Cp932CompareNoCase(std::string_view a, std::string_view b);

}  // namespace tsumugi
