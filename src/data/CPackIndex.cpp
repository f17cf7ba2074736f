#include "data/CPackIndex.h"

#include <new>

#include "base/ByteOrder.h"
#include "base/Cp932.h"

namespace tsumugi {

bool CPackIndex::Read(FILE* stream, std::string* error) {
  Release();
  if (ReadChecked(stream, error)) return true;
  Release();
  return false;
}

bool CPackIndex::ReadChecked(FILE* stream, std::string* error) {
  if (fseeko(stream, 0, SEEK_END) != 0) return PackFail(error, "the pack cannot be measured");
  SPackSource source;
  source.stream = stream;
  source.fileLength = ftello(stream);
  if (source.fileLength < 0) return PackFail(error, "the pack cannot be measured");

  SPackChunk header;
  if (!ReadPackChunkHead(&source, 0, 32, "the header", &header, error)) return false;
  const int64_t count = ReadLE64(header.bytes.data() + 24);
  if (count < 0 || (count > 0 && (header.size < 64 || count > (header.size - 64) / 8)) ||
      count > source.fileLength / kPackLeastFolderBytes) {
    return PackFail(error, "the folder count is out of range");
  }
  int64_t position = header.start + header.size;
  for (int64_t j = 0; j < count; ++j) {
    // The folders' bases are read as the folders are reached, so a header
    // that claims more folders than follow costs no more than those that do.
    if (!ReadPackChunkTo(&source, &header, 64 + 8 * (j + 1), "the header", error)) return false;
    // The folders are read one after the other; each must stand where the
    // header says, since file positions are counted from the header's bases.
    if (ReadLE64(header.bytes.data() + 64 + 8 * j) != position) {
      return PackFail(error, "folder " + std::to_string(j) + ": its position disagrees with the header");
    }
    CPackFolder folder;
    std::string reason;
    if (!folder.Read(&source, &position, &reason)) {
      return PackFail(error, "folder " + std::to_string(j) + ": " + reason);
    }
    // The folder's own record counts against the index's bytes as well.
    source.budget -= static_cast<int64_t>(sizeof(CPackFolder));
    if (source.budget < 0) return PackFail(error, "the index would take more than " + PackIndexLimitText());
    try {
      folders_.push_back(std::move(folder));
    } catch (const std::bad_alloc&) {
      return PackFail(error, "the index does not fit in memory");
    }
  }
  header_ = std::move(header.bytes);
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

}  // namespace tsumugi
