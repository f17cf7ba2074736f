/*
 * Keeps a table of integers in memory between Load and Release and converts it to and from a
 * little-endian file. Load fills the table, Get and Set work on it, and Set marks it as changed;
 * Release saves a changed table and drops it. What Load learned about the file decides whether
 * Save may write.
 */
#include "data/CResultData.h"

#include <cstdio>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/AtomicFile.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "data/SaveFolder.h"

namespace tsumugi {

// Each call replaces path_, so after the fallback in Load the cut-short message names the file
// whose bytes were read.
std::string CResultData::FileName(const char* extension) {
  MakeSaveFolderName();
  char name[1024];
  std::snprintf(name, sizeof name, "%s\\%s.%s", GetSaveFolderName(), name_, extension);
  path_ = name;
  return path_;
}

void CResultData::Load() {
  rows_ = kRows;
  columns_ = kColumns;
  values_.assign(static_cast<size_t>(rows_ * columns_), 0);
  changed_ = 1;
  const std::string own = FileName("sav");
  int error = 0;
  UniqueFile file(OpenFile(own.c_str(), "rb", nullptr, &error));
  uint8_t bytes[kFileSize];
  size_t got = 0;
  if (file) {
    got = ReadUpTo(file.get(), bytes, sizeof bytes, &error);
    // Dropping the handle sends a file whose read failed down the same road as one that never
    // opened: the default is tried next.
    if (error != 0) file.reset();
  }
  // A file that stands there but cannot be read starts as a missing one does,
  // and no save writes over it.
  unreadable_.Note(own, error);
  if (!file) {
    file.reset(OpenFile(FileName("org").c_str(), "rb"));
    got = file ? std::fread(bytes, 1, sizeof bytes, file.get()) : 0;
  }
  if (!file) return;  // nowhere: zeros, written at release
  // Only whole integers are taken: 10 bytes read fill values 0 and 1, and the two bytes left over
  // are dropped.
  for (size_t i = 0; i + 4 <= got; i += 4) values_[i / 4] = ReadLE32(bytes + i);
  // A file cut short keeps what it holds; the results past its end read as 0.
  if (got < sizeof bytes) {
    std::fprintf(stderr, "result table %s is cut short (%zu of %d bytes); the results past its end read as 0\n",
                 Cp932ToUtf8Lossy(NameForMessages(path_)).c_str(), got, kFileSize);
  }
  changed_ = 0;
}

void CResultData::Set(int32_t index, int32_t value) {
  if (index < 0 || index >= static_cast<int32_t>(values_.size())) return;
  values_[static_cast<size_t>(index)] = value;
  changed_ = 1;
}

int32_t CResultData::Get(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(values_.size())) return 0;
  return values_[static_cast<size_t>(index)];
}

int CResultData::Save() {
  if (values_.empty()) return 0;
  if (unreadable_.LeaveOutSave()) return 0;
  std::vector<uint8_t> bytes(values_.size() * 4);
  for (size_t i = 0; i < values_.size(); ++i) WriteLE32(bytes.data() + 4 * i, values_[i]);
  if (!WriteFileAtomically(FileName("sav").c_str(), bytes.data(), bytes.size())) return 0;
  changed_ = 0;
  return 1;
}

void CResultData::Release() {
  if (changed_) Save();
  values_.clear();
  changed_ = 0;
}

}  // namespace tsumugi
