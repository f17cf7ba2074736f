// Little-endian fields of the game's files, read and written without alignment
// assumptions.
#pragma once

#include <cstdint>
#include <cstring>

namespace tsumugi {

inline int32_t ReadLE32(const uint8_t* p) {
  // Each byte is widened to unsigned before its shift: as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit. Bytes FE FF FF FF give 0xFFFFFFFE, which is -2.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
inline int64_t ReadLE64(const uint8_t* p) {
  // Going through uint32_t keeps a low half with its top bit set from sign-extending over the high
  // half: FF FF FF FF 00 00 00 00 reads as 4294967295, not -1.
  uint64_t lo = static_cast<uint32_t>(ReadLE32(p));
  uint64_t hi = static_cast<uint32_t>(ReadLE32(p + 4));
  return static_cast<int64_t>(lo | hi << 32);
}
inline void WriteLE32(uint8_t* p, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
  p[2] = static_cast<uint8_t>(u >> 16);
  p[3] = static_cast<uint8_t>(u >> 24);
}
inline void WriteLE64(uint8_t* p, int64_t v) {
  uint64_t u = static_cast<uint64_t>(v);
  WriteLE32(p, static_cast<int32_t>(static_cast<uint32_t>(u)));
  WriteLE32(p + 4, static_cast<int32_t>(static_cast<uint32_t>(u >> 32)));
}

}  // namespace tsumugi
