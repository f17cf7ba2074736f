// The pack archive "iospack.zuq": every game file in one file, found through an
// index read once at start-up. The file starts with a header chunk (its size,
// the folder count at +24, each folder's absolute position at +64 + 8j); each
// folder follows as five chunks A to E and its data area:
//   A: size; +32 file count N.
//   B: size; +64 the folder's name, NUL-terminated ("spt", "vaw\se").
//   C: size; +24 T, the string area's offset; +64 + 8k: file k's name offset
//      inside the string area (first int32 of the 8-byte entry).
//   D: size; +24 M, the hash entry count; +64 + 16e: {hash, file index, next,
//      unused}; entries 0..1023 are the bucket heads.
//   E: 72 + 8N bytes; +24 L, the length counted for E; +32 S, the data area's
//      length; +64 + 8k: N + 1 file offsets inside the data area.
// File k starts at base + |A| + |B| + |C| + |D| + L + offset(k). All numbers
// are little-endian; every size includes its own 8 bytes.
//
// This header holds the layout's constants and the helpers the folder and index
// readers share. The readers take from a chunk only the bytes the lookups use
// (a chunk may be larger than those), and check every count against what the
// format and kPackIndexLimit allow before anything is allocated for it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tsumugi {

inline constexpr int kPackBucketCount = 1024;
// Chains are followed for at most this many entries, so a chain that links back
// into itself ends.
inline constexpr int kPackChainLimit = 10000;
// A name for the pack (folder and file together) must be shorter than this.
inline constexpr size_t kPackNameLimit = 4095;
// The folder part and the file part may each be at most this long.
inline constexpr size_t kPackPartLimit = 1023;
// A folder holds at most as many files as its lookups can reach: each of the
// kPackBucketCount chains is followed for kPackChainLimit entries.
inline constexpr int64_t kPackFileLimit = int64_t{kPackBucketCount} * kPackChainLimit;
// Every folder's chunks A to E take at least this many bytes.
inline constexpr int64_t kPackLeastFolderBytes = 40 + 65 + 28 + 28 + 72;
// The whole index, as read into memory, takes at most this many bytes (a game
// of a million files needs about a fourth of it). Sizes beyond it are refused
// before anything is allocated.
inline constexpr int64_t kPackIndexLimit = int64_t{256} << 20;

// The name hash: (n + sum of (i + 1) * b(i)) with 32-bit wrap, masked to 31 bits.
// Computed over the lookup form (ASCII letters small, trail bytes unchanged).
int32_t PackNameHash(std::string_view name);

// Splits a lookup form at its last '\' (found at character starts, so a trail
// byte 0x5C is never taken for one) into the folder and the file name. False
// when there is no '\' or either part is longer than kPackPartLimit.
bool SplitPackName(std::string_view lookupForm, std::string_view* folder, std::string_view* file);

// Sets *error (when given) and returns false.
bool PackFail(std::string* error, std::string reason);

// "256 MiB", for the reason that names the limit.
std::string PackIndexLimitText();

// The pack file under the index reader: the stream, its length, and what the
// index may still take into memory (from kPackIndexLimit down).
struct SPackSource {
  FILE* stream = nullptr;
  int64_t fileLength = 0;
  int64_t budget = kPackIndexLimit;
};

// One chunk of the index: where it starts, the size it gives itself, and its
// first bytes as far as the reader needed them. The bytes after those are
// never read, so a chunk that claims more than it uses costs nothing.
struct SPackChunk {
  int64_t start = 0;
  int64_t size = 0;
  std::vector<uint8_t> bytes;
};

// Reads the size of the chunk at `start` and its first `least` bytes. The size
// must cover those bytes and stay inside the file.
bool ReadPackChunkHead(SPackSource* source, int64_t start, int64_t least, const char* what, SPackChunk* chunk,
                       std::string* error);
// Reads on until the chunk's first `length` bytes are held (length is at most
// its size). Refused when the index would outgrow kPackIndexLimit or memory.
bool ReadPackChunkTo(SPackSource* source, SPackChunk* chunk, int64_t length, const char* what, std::string* error);
// Reads on, in pieces, until the NUL that ends the text at `at` is held. False
// with `unterminated` as the reason when the chunk ends first or `at` lies
// outside it.
bool ReadPackTextAt(SPackSource* source, SPackChunk* chunk, int64_t at, const char* what, const char* unterminated,
                    std::string* error);

// True when a NUL ends the text at `start` inside the block.
bool HasTerminatedText(const std::vector<uint8_t>& block, int64_t start);
// The NUL-terminated text at `start` (checked with HasTerminatedText first).
std::string_view TextAt(const std::vector<uint8_t>& block, int64_t start);

}  // namespace tsumugi
