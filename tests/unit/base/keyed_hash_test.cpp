// The keyed hash of the engine's indexes: SipHash-1-3, checked against a
// reference written here from the algorithm's definition, and a key of its
// own in every process, so that names that fall together under one run's key
// fall apart under the next one's.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/CKeyedHash.h"

extern char** environ;

namespace tsumugi {
namespace {

// SipHash-1-3 as defined: four words from the key and the constants
// "somepseudorandomlygeneratedbytes"; the message padded with zero bytes to
// one byte short of a multiple of eight, that byte its length modulo 256; each
// little-endian word m taken in by v3 ^= m, one round, v0 ^= m; then v2 ^= 0xFF,
// three rounds, and the four words XORed.
uint64_t ReferenceSipHash(uint64_t k0, uint64_t k1, const std::string& message) {
  auto rotl = [](uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
  uint64_t v[4] = {k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
                   k1 ^ 0x7465646279746573ull};
  auto round = [&] {
    v[0] += v[1], v[1] = rotl(v[1], 13), v[1] ^= v[0], v[0] = rotl(v[0], 32);
    v[2] += v[3], v[3] = rotl(v[3], 16), v[3] ^= v[2];
    v[0] += v[3], v[3] = rotl(v[3], 21), v[3] ^= v[0];
    v[2] += v[1], v[1] = rotl(v[1], 17), v[1] ^= v[2], v[2] = rotl(v[2], 32);
  };
  std::vector<uint8_t> padded(message.begin(), message.end());
  while (padded.size() % 8 != 7) padded.push_back(0);
  padded.push_back(static_cast<uint8_t>(message.size()));
  for (size_t at = 0; at < padded.size(); at += 8) {
    uint64_t m = 0;
    for (int b = 7; b >= 0; --b) m = m << 8 | padded[at + b];
    v[3] ^= m;
    round();
    v[0] ^= m;
  }
  v[2] ^= 0xFF;
  for (int i = 0; i < 3; ++i) round();
  return v[0] ^ v[1] ^ v[2] ^ v[3];
}

uint64_t Hash(const SHashKey& key, const std::string& message) {
  CKeyedHash hash(key);
  hash.Add(message);
  return hash.Finish();
}

TEST(KeyedHash, IsSipHashOneThreeHoweverTheBytesArrive) {
  // The key 00 01 .. 0f and the message 00 01 .. 0e.
  const SHashKey counting{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += static_cast<char>(i);
  EXPECT_EQ(ReferenceSipHash(counting.k0, counting.k1, fifteen), 0xd320d86d2a519956ull);
  EXPECT_EQ(Hash(counting, fifteen), 0xd320d86d2a519956ull);
  // Every length up to five words, under two keys, added whole, byte by byte
  // and in two parts split anywhere.
  for (const SHashKey& key : {counting, SHashKey{0x9e3779b97f4a7c15ull, 0xfedcba9876543210ull}}) {
    std::string message;
    for (int length = 0; length <= 40; ++length) {
      SCOPED_TRACE(length);
      const uint64_t expected = ReferenceSipHash(key.k0, key.k1, message);
      EXPECT_EQ(Hash(key, message), expected);
      CKeyedHash bytes(key);
      for (char ch : message) bytes.Add(static_cast<uint8_t>(ch));
      EXPECT_EQ(bytes.Finish(), expected);
      for (size_t split = 0; split <= message.size(); ++split) {
        CKeyedHash parts(key);
        parts.Add(std::string_view(message).substr(0, split));
        parts.Add(std::string_view(message).substr(split));
        EXPECT_EQ(parts.Finish(), expected) << "split at " << split;
      }
      message += static_cast<char>(0xA7 * length + 0x31);
    }
  }
}

constexpr const char* kTellKey = "TSUMUGI_TEST_TELL_HASH_KEY";

// The process key of a fresh run of this test binary: the run writes it to a
// file and ends.
std::optional<SHashKey> KeyOfAnotherRun() {
  char file[] = "/tmp/tsumugi-hash-key-XXXXXX";
  const int fd = mkstemp(file);
  if (fd < 0) return std::nullopt;
  close(fd);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.push_back(std::string(kTellKey) + "=" + file);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = "/proc/self/exe", filter = "--gtest_filter=KeyedHash.EveryProcessDrawsAKeyOfItsOwn";
  char* argv[] = {program.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  const bool ended = spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                     WEXITSTATUS(status) == 0;
  std::optional<SHashKey> key;
  if (FILE* f = ended ? std::fopen(file, "r") : nullptr) {
    unsigned long long k0 = 0, k1 = 0;
    if (std::fscanf(f, "%llx %llx", &k0, &k1) == 2) key = SHashKey{k0, k1};
    std::fclose(f);
  }
  std::remove(file);
  return key;
}

TEST(KeyedHash, EveryProcessDrawsAKeyOfItsOwn) {
  const SHashKey mine = CKeyedHash::ProcessKey();
  if (const char* file = std::getenv(kTellKey)) {
    // The run started by the test below: it tells its key and is done.
    FILE* f = std::fopen(file, "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%llx %llx\n", static_cast<unsigned long long>(mine.k0), static_cast<unsigned long long>(mine.k1));
    std::fclose(f);
    return;
  }
  const std::optional<SHashKey> first = KeyOfAnotherRun(), second = KeyOfAnotherRun();
  ASSERT_TRUE(first && second) << "the other runs did not tell their keys";
  const SHashKey keys[] = {mine, *first, *second};
  for (int a = 0; a < 3; ++a) {
    EXPECT_FALSE(keys[a].k0 == 0 && keys[a].k1 == 0) << a;
    for (int b = a + 1; b < 3; ++b) {
      EXPECT_NE(keys[a].k0, keys[b].k0) << a << " and " << b;
      EXPECT_NE(keys[a].k1, keys[b].k1) << a << " and " << b;
    }
  }
}

}  // namespace
}  // namespace tsumugi
