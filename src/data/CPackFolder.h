// One folder of the pack archive: its directory chunks B to E as far as they
// were read (the folder name, the name entries and names, the hash entries,
// the offsets), checked so that every name and offset stays inside its chunk.
#pragma once

#include "data/PackFormat.h"

namespace tsumugi {

class CPackFolder {
 public:
  // Reads one folder's directory at `*position` (the folder's chunk A), checks
  // it, and sets *position to the next folder. Only the bytes the lookups use
  // are read, within the source's budget; the data area is passed over. False,
  // with the reason in *error, when the directory is damaged; nothing outside
  // it is read.
  bool Read(SPackSource* source, int64_t* position, std::string* error);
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
  std::vector<uint8_t> b_, c_, d_, e_;
};

}  // namespace tsumugi
