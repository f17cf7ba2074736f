// The scrambled form of a text list (".fxf"): every byte of the plain list
// combined with one fixed key byte by exclusive-or. The transform is its own
// inverse, so the same routine scrambles and unscrambles. The engine's list
// reader and the tool that writes such files share this key.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tsumugi {

inline constexpr uint8_t kListScrambleKey = 0x5A;

inline void ScrambleListBytes(uint8_t* data, size_t n) {
  for (size_t i = 0; i < n; ++i) data[i] ^= kListScrambleKey;
}

}  // namespace tsumugi
