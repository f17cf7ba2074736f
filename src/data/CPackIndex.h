// The pack archive's whole index: the header chunk and every folder, read once
// and checked as a whole, so that lookups never leave the chunks.
#pragma once

#include "data/CPackFolder.h"

namespace tsumugi {

class CPackIndex {
 public:
  // Reads and checks the whole index from a stream on the pack. Only what the
  // lookups use is read, at most kPackIndexLimit bytes in all. False, with the
  // reason in *error, when any part is damaged, when the index would outgrow
  // that limit, or when memory runs out for it.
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

}  // namespace tsumugi
