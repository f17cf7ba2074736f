// Bytes from the operating system's random source, for what must differ from
// run to run and cannot be guessed (hash keys, install identifiers). The game's
// own random draws come from CSystemRandom instead, whose sequence a seed fixes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tsumugi {

// Fills bytes from getrandom, else from /dev/urandom; false when neither gives
// them all.
bool ReadRandomBytes(uint8_t* bytes, size_t size);

}  // namespace tsumugi
