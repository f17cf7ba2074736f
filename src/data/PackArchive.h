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
// The index is checked as a whole when read: every count, name and offset must
// stay inside its chunk and every file inside the pack, so lookups never leave
// the chunks. A damaged index is refused.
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

// The name hash: (n + sum of (i + 1) * b(i)) with 32-bit wrap, masked to 31 bits.
// Computed over the lookup form (ASCII letters small, trail bytes unchanged).
int32_t PackNameHash(std::string_view name);

// Splits a lookup form at its last '\' (found at character starts, so a trail
// byte 0x5C is never taken for one) into the folder and the file name. False
// when there is no '\' or either part is longer than kPackPartLimit.
bool SplitPackName(std::string_view lookupForm, std::string_view* folder, std::string_view* file);

class CPackFolder {
 public:
  // Reads one folder's directory from the stream, which stands at `*position`
  // (the folder's chunk A) in a file of `fileLength` bytes, checks it, and
  // leaves the stream and *position at the next folder. False, with the reason
  // in *error, when the directory is damaged; nothing outside it is read.
  bool Read(FILE* stream, int64_t* position, int64_t fileLength, std::string* error);
  // The position of a file relative to the folder's base, or -1 when absent
  // (*size then 0). The name is compared without regard to ASCII case.
  int64_t Find(std::string_view name, int64_t* size = nullptr) const;
  void Release();

  std::string_view Name() const;
  int64_t FileCount() const { return fileCount_; }
  std::string_view FileName(int64_t k) const;
  int64_t FileOffset(int64_t k) const;  // inside the data area; k = N gives its end

 private:
  int64_t fileCount_ = 0;
  int64_t dataStart_ = 0;  // |A| + |B| + |C| + |D| + L
  std::vector<uint8_t> a_, b_, c_, d_, e_;
};

class CPackIndex {
 public:
  // Reads and checks the whole index from a stream at the pack's first byte.
  // False, with the reason in *error, when any part is damaged.
  bool Read(FILE* stream, std::string* error);
  void Release();

  // The absolute position and size of a file by its lookup form ("spt\sys.spt"):
  // the first folder, in index order, whose name equals the folder part without
  // regard to case, then the file inside it.
  bool Locate(std::string_view lookupForm, int64_t* position, int64_t* size) const;

  int64_t FolderCount() const { return folderCount_; }
  const CPackFolder& Folder(int64_t j) const { return folders_[static_cast<size_t>(j)]; }
  int64_t FolderBase(int64_t j) const;

 private:
  bool ReadChecked(FILE* stream, std::string* error);

  int64_t folderCount_ = 0;
  std::vector<uint8_t> header_;
  std::vector<CPackFolder> folders_;
};

// The process-wide pack: decided once at start-up and kept for the whole run.
// Reads "iospack.zuq" from the working folder. True when the pack is in use.
// Without the file, or when its index is damaged (a message goes to stderr),
// the pack stays off and the game reads loose files.
bool LoadPackIndex();
void ReleasePackIndex();
bool IsPackMode();
// The index in use, null without the pack.
const CPackIndex* PackIndex();
// The host path of the pack file in use.
const std::string& PackHostPath();

// 1 when the pack is in use and its first folder named "spt" holds "cgvoice.xtx".
int CheckPackedCgVoice();

}  // namespace tsumugi
