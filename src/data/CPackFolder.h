// One folder of the pack archive: its directory chunks A to E as read, checked
// so that every name and offset stays inside its chunk.
#pragma once

#include "data/PackFormat.h"

namespace tsumugi {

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

}  // namespace tsumugi
