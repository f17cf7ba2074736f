// The hash of the engine's hash indexes (the text lists' keys, the
// system-picture cache's names): SipHash-1-3 under a 128-bit key. The names an
// index holds come from the game folder; under a key drawn at random for each
// process, names that fall into one place of an index cannot be chosen
// without knowing the key, so a lookup stays a few probes whatever the folder
// holds.
#pragma once

#include <cstdint>
#include <string_view>

namespace tsumugi {

struct SHashKey {
  uint64_t k0 = 0;
  uint64_t k1 = 0;
};

class CKeyedHash {
 public:
  explicit CKeyedHash(const SHashKey& key)
      : v0_(key.k0 ^ 0x736f6d6570736575ull),
        v1_(key.k1 ^ 0x646f72616e646f6dull),
        v2_(key.k0 ^ 0x6c7967656e657261ull),
        v3_(key.k1 ^ 0x7465646279746573ull) {}

  // Bytes are hashed as they are added, one or many at a time alike.
  void Add(uint8_t byte) {
    pending_ |= static_cast<uint64_t>(byte) << (8 * (length_ & 7));
    if ((++length_ & 7) == 0) {
      Compress(pending_);
      pending_ = 0;
    }
  }
  void Add(std::string_view bytes);
  // The hash of the bytes added so far.
  uint64_t Finish() const;

  // The process's key: drawn from the system's random source at its first use.
  static SHashKey ProcessKey();
  // Replaces the process's key, so that tests can make names that fall alike
  // under a key they know. Indexes built before keep the key they were built
  // with.
  static void SetProcessKey(const SHashKey& key);

 private:
  void Compress(uint64_t word);

  uint64_t v0_, v1_, v2_, v3_;
  uint64_t pending_ = 0;  // the bytes after the last whole word, the first lowest
  uint64_t length_ = 0;
};

}  // namespace tsumugi
