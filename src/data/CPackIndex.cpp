#include "data/CPackIndex.h"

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
  const int64_t fileLength = ftello(stream);
  if (fileLength < 0 || fseeko(stream, 0, SEEK_SET) != 0) return PackFail(error, "the pack cannot be measured");

  int64_t position = 0;
  if (!ReadPackChunk(stream, &position, fileLength, 32, "the header", &header_, error)) return false;
  int64_t count = ReadLE64(header_.data() + 24);
  if (count < 0 || (count > 0 && (header_.size() < 64 || count > static_cast<int64_t>(header_.size() - 64) / 8))) {
    return PackFail(error, "the folder count is out of range");
  }
  for (int64_t j = 0; j < count; ++j) {
    // The folders are read one after the other; each must stand where the
    // header says, since file positions are counted from the header's bases.
    if (ReadLE64(header_.data() + 64 + 8 * j) != position) {
      return PackFail(error, "folder " + std::to_string(j) + ": its position disagrees with the header");
    }
    CPackFolder folder;
    std::string reason;
    if (!folder.Read(stream, &position, fileLength, &reason)) {
      return PackFail(error, "folder " + std::to_string(j) + ": " + reason);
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

}  // namespace tsumugi
