#include "data/CPackFolder.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "base/Cp932.h"

namespace tsumugi {

bool CPackFolder::Read(FILE* stream, int64_t* position, int64_t fileLength, std::string* error) {
  Release();
  const int64_t base = *position;
  if (!ReadPackChunk(stream, position, fileLength, 40, "chunk A", &a_, error)) return false;
  int64_t n = ReadLE64(a_.data() + 32);
  // Every file takes at least 8 bytes in chunk C and in chunk E.
  if (n < 0 || n > fileLength / 16) return PackFail(error, "the file count is out of range");

  if (!ReadPackChunk(stream, position, fileLength, 65, "chunk B", &b_, error)) return false;
  if (!HasTerminatedText(b_, 64)) return PackFail(error, "the folder name is not terminated");

  if (!ReadPackChunk(stream, position, fileLength, 28, "chunk C", &c_, error)) return false;
  if (static_cast<int64_t>(c_.size()) < 64 + 8 * n) return PackFail(error, "chunk C is shorter than its name entries");
  int64_t stringArea = ReadLE32(c_.data() + 24);
  for (int64_t k = 0; k < n; ++k) {
    int64_t nameOffset = ReadLE32(c_.data() + 64 + 8 * k);
    if (stringArea < 0 || nameOffset < 0 || !HasTerminatedText(c_, stringArea + nameOffset)) {
      return PackFail(error, "a file name lies outside chunk C");
    }
  }

  if (!ReadPackChunk(stream, position, fileLength, 28, "chunk D", &d_, error)) return false;
  int64_t m = ReadLE32(d_.data() + 24);
  if (m < 0 || static_cast<int64_t>(d_.size()) < 64 + 16 * m) {
    return PackFail(error, "chunk D is shorter than its hash entries");
  }
  for (int64_t e = 0; e < m; ++e) {
    const uint8_t* entry = d_.data() + 64 + 16 * e;
    // An entry with a negative hash never matches a name, so its file index is never used.
    if (ReadLE32(entry) >= 0 && (ReadLE32(entry + 4) < 0 || ReadLE32(entry + 4) >= n)) {
      return PackFail(error, "a hash entry names a file the folder does not have");
    }
  }

  // Chunk E has no size of its own to trust: it is 72 + 8N bytes.
  int64_t eSize = 72 + 8 * n;
  if (eSize > fileLength - *position) return PackFail(error, "chunk E runs past the end of the file");
  e_.assign(static_cast<size_t>(eSize), 0);
  if (std::fread(e_.data(), 1, e_.size(), stream) != e_.size()) return PackFail(error, "chunk E is cut off");
  *position += eSize;

  int64_t counted = ReadLE64(e_.data() + 24);
  int64_t dataLength = ReadLE64(e_.data() + 32);
  int64_t directory = static_cast<int64_t>(a_.size() + b_.size() + c_.size() + d_.size());
  if (counted < 0 || counted > fileLength || dataLength < 0 || dataLength > fileLength - *position ||
      base + directory + counted > fileLength - dataLength) {
    return PackFail(error, "the data area lies outside the file");
  }
  int64_t previous = 0;
  for (int64_t k = 0; k <= n; ++k) {
    int64_t offset = ReadLE64(e_.data() + 64 + 8 * k);
    if (offset < previous || offset > dataLength) return PackFail(error, "a file offset lies outside the data area");
    previous = offset;
  }

  *position += dataLength;
  if (fseeko(stream, *position, SEEK_SET) != 0) return PackFail(error, "the data area cannot be passed");
  fileCount_ = n;
  dataStart_ = directory + counted;
  return true;
}

int64_t CPackFolder::Find(std::string_view name, int64_t* size) const {
  if (size) *size = 0;
  if (d_.empty()) return -1;
  const int32_t hash = PackNameHash(name);
  const int64_t m = ReadLE32(d_.data() + 24);
  int64_t e = hash & (kPackBucketCount - 1);
  for (int examined = 0; e >= 0 && e < m && examined < kPackChainLimit; ++examined) {
    const uint8_t* entry = d_.data() + 64 + 16 * e;
    if (ReadLE32(entry) == hash) {
      int64_t k = ReadLE32(entry + 4);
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
  for (auto* chunk : {&a_, &b_, &c_, &d_, &e_}) std::vector<uint8_t>().swap(*chunk);
}

std::string_view CPackFolder::Name() const { return b_.empty() ? std::string_view() : TextAt(b_, 64); }

std::string_view CPackFolder::FileName(int64_t k) const {
  return TextAt(c_, ReadLE32(c_.data() + 24) + static_cast<int64_t>(ReadLE32(c_.data() + 64 + 8 * k)));
}

int64_t CPackFolder::FileOffset(int64_t k) const { return ReadLE64(e_.data() + 64 + 8 * k); }

// --- the index ------------------------------------------------------------------

}  // namespace tsumugi
