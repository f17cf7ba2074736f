#include "data/PackArchive.h"

#include <cstring>
#include <memory>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

constexpr const char* kPackFileName = "iospack.zuq";

bool Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

// Reads one chunk at *position: its 8-byte size, then the rest of it. The size
// must cover the `least` bytes the reader needs and stay inside the file; it is
// checked before anything is allocated.
bool ReadChunk(FILE* stream, int64_t* position, int64_t fileLength, int64_t least, const char* what,
               std::vector<uint8_t>* chunk, std::string* error) {
  uint8_t head[8];
  if (fileLength - *position < 8 || std::fread(head, 1, 8, stream) != 8) {
    return Fail(error, std::string(what) + " is cut off");
  }
  int64_t size = ReadLE64(head);
  if (size < least) return Fail(error, std::string(what) + " is too small");
  if (size > fileLength - *position) return Fail(error, std::string(what) + " runs past the end of the file");
  chunk->assign(static_cast<size_t>(size), 0);
  std::memcpy(chunk->data(), head, 8);
  size_t rest = static_cast<size_t>(size - 8);
  if (rest && std::fread(chunk->data() + 8, 1, rest, stream) != rest) {
    return Fail(error, std::string(what) + " is cut off");
  }
  *position += size;
  return true;
}

// True when a NUL ends the text at `start` inside the block.
bool HasTerminatedText(const std::vector<uint8_t>& block, int64_t start) {
  if (start < 0 || start >= static_cast<int64_t>(block.size())) return false;
  return std::memchr(block.data() + start, 0, block.size() - static_cast<size_t>(start)) != nullptr;
}

std::string_view TextAt(const std::vector<uint8_t>& block, int64_t start) {
  return std::string_view(reinterpret_cast<const char*>(block.data() + start));
}

}  // namespace

int32_t PackNameHash(std::string_view name) {
  uint32_t hash = static_cast<uint32_t>(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    hash += static_cast<uint32_t>(i + 1) * static_cast<uint8_t>(name[i]);
  }
  return static_cast<int32_t>(hash & 0x7FFFFFFFu);
}

bool SplitPackName(std::string_view lookupForm, std::string_view* folder, std::string_view* file) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < lookupForm.size();) {
    uint8_t b = static_cast<uint8_t>(lookupForm[i]);
    if (b == '\\') last = i;
    i += IsCp932LeadByte(b) ? 2 : 1;
  }
  if (last == std::string_view::npos) return false;
  *folder = lookupForm.substr(0, last);
  *file = lookupForm.substr(last + 1);
  return folder->size() <= kPackPartLimit && file->size() <= kPackPartLimit;
}

// --- one folder ---------------------------------------------------------------

bool CPackFolder::Read(FILE* stream, int64_t* position, int64_t fileLength, std::string* error) {
  Release();
  const int64_t base = *position;
  if (!ReadChunk(stream, position, fileLength, 40, "chunk A", &a_, error)) return false;
  int64_t n = ReadLE64(a_.data() + 32);
  // Every file takes at least 8 bytes in chunk C and in chunk E.
  if (n < 0 || n > fileLength / 16) return Fail(error, "the file count is out of range");

  if (!ReadChunk(stream, position, fileLength, 65, "chunk B", &b_, error)) return false;
  if (!HasTerminatedText(b_, 64)) return Fail(error, "the folder name is not terminated");

  if (!ReadChunk(stream, position, fileLength, 28, "chunk C", &c_, error)) return false;
  if (static_cast<int64_t>(c_.size()) < 64 + 8 * n) return Fail(error, "chunk C is shorter than its name entries");
  int64_t stringArea = ReadLE32(c_.data() + 24);
  for (int64_t k = 0; k < n; ++k) {
    int64_t nameOffset = ReadLE32(c_.data() + 64 + 8 * k);
    if (stringArea < 0 || nameOffset < 0 || !HasTerminatedText(c_, stringArea + nameOffset)) {
      return Fail(error, "a file name lies outside chunk C");
    }
  }

  if (!ReadChunk(stream, position, fileLength, 28, "chunk D", &d_, error)) return false;
  int64_t m = ReadLE32(d_.data() + 24);
  if (m < 0 || static_cast<int64_t>(d_.size()) < 64 + 16 * m) {
    return Fail(error, "chunk D is shorter than its hash entries");
  }
  for (int64_t e = 0; e < m; ++e) {
    const uint8_t* entry = d_.data() + 64 + 16 * e;
    // An entry with a negative hash never matches a name, so its file index is never used.
    if (ReadLE32(entry) >= 0 && (ReadLE32(entry + 4) < 0 || ReadLE32(entry + 4) >= n)) {
      return Fail(error, "a hash entry names a file the folder does not have");
    }
  }

  // Chunk E has no size of its own to trust: it is 72 + 8N bytes.
  int64_t eSize = 72 + 8 * n;
  if (eSize > fileLength - *position) return Fail(error, "chunk E runs past the end of the file");
  e_.assign(static_cast<size_t>(eSize), 0);
  if (std::fread(e_.data(), 1, e_.size(), stream) != e_.size()) return Fail(error, "chunk E is cut off");
  *position += eSize;

  int64_t counted = ReadLE64(e_.data() + 24);
  int64_t dataLength = ReadLE64(e_.data() + 32);
  int64_t directory = static_cast<int64_t>(a_.size() + b_.size() + c_.size() + d_.size());
  if (counted < 0 || counted > fileLength || dataLength < 0 || dataLength > fileLength - *position ||
      base + directory + counted > fileLength - dataLength) {
    return Fail(error, "the data area lies outside the file");
  }
  int64_t previous = 0;
  for (int64_t k = 0; k <= n; ++k) {
    int64_t offset = ReadLE64(e_.data() + 64 + 8 * k);
    if (offset < previous || offset > dataLength) return Fail(error, "a file offset lies outside the data area");
    previous = offset;
  }

  *position += dataLength;
  if (fseeko(stream, *position, SEEK_SET) != 0) return Fail(error, "the data area cannot be passed");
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

bool CPackIndex::Read(FILE* stream, std::string* error) {
  Release();
  if (ReadChecked(stream, error)) return true;
  Release();
  return false;
}

bool CPackIndex::ReadChecked(FILE* stream, std::string* error) {
  if (fseeko(stream, 0, SEEK_END) != 0) return Fail(error, "the pack cannot be measured");
  const int64_t fileLength = ftello(stream);
  if (fileLength < 0 || fseeko(stream, 0, SEEK_SET) != 0) return Fail(error, "the pack cannot be measured");

  int64_t position = 0;
  if (!ReadChunk(stream, &position, fileLength, 32, "the header", &header_, error)) return false;
  int64_t count = ReadLE64(header_.data() + 24);
  if (count < 0 || (count > 0 && (header_.size() < 64 || count > static_cast<int64_t>(header_.size() - 64) / 8))) {
    return Fail(error, "the folder count is out of range");
  }
  for (int64_t j = 0; j < count; ++j) {
    // The folders are read one after the other; each must stand where the
    // header says, since file positions are counted from the header's bases.
    if (ReadLE64(header_.data() + 64 + 8 * j) != position) {
      return Fail(error, "folder " + std::to_string(j) + ": its position disagrees with the header");
    }
    CPackFolder folder;
    std::string reason;
    if (!folder.Read(stream, &position, fileLength, &reason)) {
      return Fail(error, "folder " + std::to_string(j) + ": " + reason);
    }
    folders_.push_back(std::move(folder));
  }
  folderCount_ = count;
  return true;
}

void CPackIndex::Release() {
  for (CPackFolder& folder : folders_) folder.Release();
  std::vector<CPackFolder>().swap(folders_);
  std::vector<uint8_t>().swap(header_);
  folderCount_ = 0;
}

int64_t CPackIndex::FolderBase(int64_t j) const { return ReadLE64(header_.data() + 64 + 8 * j); }

bool CPackIndex::Locate(std::string_view lookupForm, int64_t* position, int64_t* size) const {
  std::string_view folderName, fileName;
  if (!SplitPackName(lookupForm, &folderName, &fileName)) return false;
  for (int64_t j = 0; j < folderCount_; ++j) {
    if (!Cp932EqualsNoCase(Folder(j).Name(), folderName)) continue;
    int64_t found = Folder(j).Find(fileName, size);
    if (found < 0) return false;
    *position = FolderBase(j) + found;
    return true;
  }
  return false;
}

// --- the process-wide pack ----------------------------------------------------------

namespace {

struct SPackState {
  std::unique_ptr<CPackIndex> index;
  std::string hostPath;
};

SPackState& PackState() {
  static SPackState state;
  return state;
}

}  // namespace

bool LoadPackIndex() {
  ReleasePackIndex();
  auto path = ResolveHostPath(kPackFileName, EPathUse::kGameData, EPathMode::kExisting);
  if (!path) return false;
  UniqueFile stream(OpenHostFile(*path, "rb"));
  if (!stream) return false;
  auto index = std::make_unique<CPackIndex>();
  std::string error;
  if (!index->Read(stream.get(), &error)) {
    std::fprintf(stderr, "%s: the pack index is damaged (%s); the game runs without the pack\n", kPackFileName,
                 error.c_str());
    return false;
  }
  PackState().index = std::move(index);
  PackState().hostPath = *path;
  return true;
}

void ReleasePackIndex() {
  SPackState& state = PackState();
  if (state.index) state.index->Release();
  state.index.reset();
  state.hostPath.clear();
}

bool IsPackMode() { return PackState().index != nullptr; }

const CPackIndex* PackIndex() { return PackState().index.get(); }

const std::string& PackHostPath() { return PackState().hostPath; }

int CheckPackedCgVoice() {
  int64_t position = 0, size = 0;
  return IsPackMode() && PackIndex()->Locate("spt\\cgvoice.xtx", &position, &size) ? 1 : 0;
}

}  // namespace tsumugi
