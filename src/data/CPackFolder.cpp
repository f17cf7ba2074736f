/*
 * Reads one folder's directory from the pack and answers file lookups from the bytes it kept. Read
 * walks the chunks in file order, each starting where the one before ends, and checks the counts,
 * names and offsets that the lookups later use without checking again. Find hashes a name, follows
 * a chain of entries in chunk D, compares the name held in chunk C and takes position and size
 * from the offsets in chunk E.
 */
#include "data/CPackFolder.h"

#include <algorithm>

#include "base/ByteOrder.h"
#include "base/Cp932.h"

namespace tsumugi {

// The chunks stay in locals until every check has passed, so a failed read leaves the folder empty
// and *position unchanged.
bool CPackFolder::Read(SPackSource* source, int64_t* position, std::string* error) {
  Release();
  const int64_t base = *position;
  const int64_t fileLength = source->fileLength;
  SPackChunk a, b, c, d, e;
  if (!ReadPackChunkHead(source, base, 40, "chunk A", &a, error)) return false;
  const int64_t n = ReadLE64(a.bytes.data() + 32);
  // Every file takes at least 8 bytes in chunk C and in chunk E, and no more
  // files than the lookups reach can be found.
  if (n < 0 || n > fileLength / 16 || n > kPackFileLimit) return PackFail(error, "the file count is out of range");

  if (!ReadPackChunkHead(source, a.start + a.size, 65, "chunk B", &b, error)) return false;
  if (!ReadPackTextAt(source, &b, 64, "chunk B", "the folder name is not terminated", error)) return false;

  if (!ReadPackChunkHead(source, b.start + b.size, 28, "chunk C", &c, error)) return false;
  if (c.size < 64 + 8 * n) return PackFail(error, "chunk C is shorter than its name entries");
  if (!ReadPackChunkTo(source, &c, 64 + 8 * n, "chunk C", error)) return false;
  const int64_t stringArea = ReadLE32(c.bytes.data() + 24);
  // Names are read as far as the one that starts last reaches; each then ends
  // inside what was read.
  int64_t lastName = -1;
  for (int64_t k = 0; k < n; ++k) {
    const int64_t nameOffset = ReadLE32(c.bytes.data() + 64 + 8 * k);
    // The sum is taken in 64 bits, so two large 32-bit values cannot wrap past the check. With
    // c.size 200 and stringArea 80, a nameOffset of 119 passes and 120 is refused.
    if (stringArea < 0 || nameOffset < 0 || stringArea + nameOffset >= c.size) {
      return PackFail(error, "a file name lies outside chunk C");
    }
    lastName = std::max(lastName, stringArea + nameOffset);
  }
  if (n > 0 && !ReadPackTextAt(source, &c, lastName, "chunk C", "a file name lies outside chunk C", error)) {
    return false;
  }
  for (int64_t k = 0; k < n; ++k) {
    if (!HasTerminatedText(c.bytes, stringArea + ReadLE32(c.bytes.data() + 64 + 8 * k))) {
      return PackFail(error, "a file name lies outside chunk C");
    }
  }

  if (!ReadPackChunkHead(source, c.start + c.size, 28, "chunk D", &d, error)) return false;
  const int64_t m = ReadLE32(d.bytes.data() + 24);
  if (m < 0 || d.size < 64 + 16 * m) return PackFail(error, "chunk D is shorter than its hash entries");
  if (!ReadPackChunkTo(source, &d, 64 + 16 * m, "chunk D", error)) return false;
  for (int64_t entry = 0; entry < m; ++entry) {
    const uint8_t* at = d.bytes.data() + 64 + 16 * entry;
    // An entry with a negative hash never matches a name, so its file index is never used.
    if (ReadLE32(at) >= 0 && (ReadLE32(at + 4) < 0 || ReadLE32(at + 4) >= n)) {
      return PackFail(error, "a hash entry names a file the folder does not have");
    }
  }

  // Chunk E has no size of its own to trust: it is 72 + 8N bytes.
  e.start = d.start + d.size;
  // After the first 64 bytes come n + 1 offsets, one more than there are files, so that the last
  // file has an end too: 3 files give 96 bytes.
  e.size = 72 + 8 * n;
  if (e.size > fileLength - e.start) return PackFail(error, "chunk E runs past the end of the file");
  if (!ReadPackChunkTo(source, &e, e.size, "chunk E", error)) return false;
  const int64_t dataArea = e.start + e.size;

  const int64_t counted = ReadLE64(e.bytes.data() + 24);
  const int64_t dataLength = ReadLE64(e.bytes.data() + 32);
  const int64_t directory = a.size + b.size + c.size + d.size;
  if (counted < 0 || counted > fileLength || dataLength < 0 || dataLength > fileLength - dataArea ||
      base + directory + counted > fileLength - dataLength) {
    return PackFail(error, "the data area lies outside the file");
  }
  // Offsets may repeat but never fall, so no size comes out negative: 0, 10, 10, 25 gives three
  // files of 10, 0 and 15 bytes.
  int64_t previous = 0;
  for (int64_t k = 0; k <= n; ++k) {
    const int64_t offset = ReadLE64(e.bytes.data() + 64 + 8 * k);
    if (offset < previous || offset > dataLength) return PackFail(error, "a file offset lies outside the data area");
    previous = offset;
  }

  // The data area is passed over, never read.
  *position = dataArea + dataLength;
  fileCount_ = n;
  dataStart_ = directory + counted;
  b_ = std::move(b.bytes);
  c_ = std::move(c.bytes);
  d_ = std::move(d.bytes);
  e_ = std::move(e.bytes);
  return true;
}

int64_t CPackFolder::Find(std::string_view name, int64_t* size) const {
  if (size) *size = 0;
  // Without chunk D, as before a successful Read or after Release, there is no entry count to
  // read.
  if (d_.empty()) return -1;
  const int32_t hash = PackNameHash(name);
  const int64_t m = ReadLE32(d_.data() + 24);
  int64_t e = hash & (kPackBucketCount - 1);
  // Read does not check the links between entries, so each is held to 0..m-1 here, and the step
  // limit ends a chain that loops.
  for (int examined = 0; e >= 0 && e < m && examined < kPackChainLimit; ++examined) {
    const uint8_t* entry = d_.data() + 64 + 16 * e;
    if (ReadLE32(entry) == hash) {
      int64_t k = ReadLE32(entry + 4);
      // Different names can share a hash, so the name decides; on a mismatch the search goes on
      // along the chain.
      if (Cp932EqualsNoCase(FileName(k), name)) {
        if (size) *size = FileOffset(k + 1) - FileOffset(k);
        return dataStart_ + FileOffset(k);
      }
    }
    e = ReadLE32(entry + 8);
  }
  return -1;
}

void CPackFolder::Release() {
  fileCount_ = 0;
  dataStart_ = 0;
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  for (auto* chunk : {&b_, &c_, &d_, &e_}) std::vector<uint8_t>().swap(*chunk);
}

std::string_view CPackFolder::Name() const { return b_.empty() ? std::string_view() : TextAt(b_, 64); }

// Needs a successful Read and k in 0..N-1; unlike Name, it has no check for an empty folder.
std::string_view CPackFolder::FileName(int64_t k) const {
  return TextAt(c_, ReadLE32(c_.data() + 24) + static_cast<int64_t>(ReadLE32(c_.data() + 64 + 8 * k)));
}

int64_t CPackFolder::FileOffset(int64_t k) const { return ReadLE64(e_.data() + 64 + 8 * k); }

// --- the index ------------------------------------------------------------------

}  // namespace tsumugi
