#include "base/CKeyedHash.h"

#include <bit>
#include <chrono>
#include <cstring>

#include "base/RandomBytes.h"

namespace tsumugi {
namespace {

void SipRound(uint64_t& v0, uint64_t& v1, uint64_t& v2, uint64_t& v3) {
  v0 += v1;
  v1 = std::rotl(v1, 13);
  v1 ^= v0;
  v0 = std::rotl(v0, 32);
  v2 += v3;
  v3 = std::rotl(v3, 16);
  v3 ^= v2;
  v0 += v3;
  v3 = std::rotl(v3, 21);
  v3 ^= v0;
  v2 += v1;
  v1 = std::rotl(v1, 17);
  v1 ^= v2;
  v2 = std::rotl(v2, 32);
}

SHashKey DrawKey() {
  uint8_t bytes[16];
  SHashKey key;
  if (ReadRandomBytes(bytes, sizeof bytes)) {
    for (int i = 0; i < 8; ++i) {
      key.k0 |= static_cast<uint64_t>(bytes[i]) << (8 * i);
      key.k1 |= static_cast<uint64_t>(bytes[8 + i]) << (8 * i);
    }
    return key;
  }
  // No random source at all: the clock and where the program was loaded,
  // which differ from run to run, are better than a key every run shares.
  key.k0 = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  key.k1 = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
           reinterpret_cast<uintptr_t>(&DrawKey);
  return key;
}

SHashKey& Key() {
  static SHashKey key = DrawKey();
  return key;
}

}  // namespace

void CKeyedHash::Compress(uint64_t word) {
  v3_ ^= word;
  SipRound(v0_, v1_, v2_, v3_);
  v0_ ^= word;
}

void CKeyedHash::Add(std::string_view bytes) {
  size_t i = 0;
  // Byte by byte up to a whole word, then a word at a time.
  while (i < bytes.size() && (length_ & 7) != 0) Add(static_cast<uint8_t>(bytes[i++]));
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, bytes.data() + i, 8);
    } else {
      for (int b = 0; b < 8; ++b) word |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[i + b])) << (8 * b);
    }
    Compress(word);
    length_ += 8;
  }
  while (i < bytes.size()) Add(static_cast<uint8_t>(bytes[i++]));
}

uint64_t CKeyedHash::Finish() const {
  uint64_t v0 = v0_, v1 = v1_, v2 = v2_, v3 = v3_;
  const uint64_t last = (length_ << 56) | pending_;
  v3 ^= last;
  SipRound(v0, v1, v2, v3);
  v0 ^= last;
  v2 ^= 0xFF;
  for (int i = 0; i < 3; ++i) SipRound(v0, v1, v2, v3);
  return v0 ^ v1 ^ v2 ^ v3;
}

SHashKey CKeyedHash::ProcessKey() { return Key(); }

void CKeyedHash::SetProcessKey(const SHashKey& key) { Key() = key; }

}  // namespace tsumugi
