#include "data/CNameList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "data/CSetupList.h"
#include "data/FileOpen.h"
#include "data/ListScramble.h"

namespace tsumugi {
namespace {

int g_slotLimit = CNameList::kDefaultSlotLimit;

constexpr const char kErrorCaption[] = "ERROR";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsToken(char c) { return IsBlank(c) || c == ',' || c == '\0'; }

// Equal without regard to ASCII letter case. Letters fold only at character
// starts: the trail byte of a double-byte character (which may lie in 'A'..'Z')
// is compared as it is, so two different Japanese characters never match.
bool SameKey(const char* slot, const char* key) { return Cp932EqualsNoCase(slot, key); }

// A zero-filled buffer, or null when the memory is not there.
std::unique_ptr<char[]> AllocateZeroed(size_t bytes) {
  return std::unique_ptr<char[]>(new (std::nothrow) char[bytes]());
}

void ShowOutOfMemory() {
  ReportError(FixedText(EFixedText::kOutOfMemory), kErrorCaption, EErrorReportIcon::kError);
}

}  // namespace

CNameList::CNameList() : CNameList(kDefaultCapacity) {}

CNameList::CNameList(int slots) {
  if (slots > 0) ExpandWork(slots);
}

CNameList::~CNameList() = default;

int CNameList::SlotLimit() { return g_slotLimit; }
void CNameList::SetSlotLimit(int slots) { g_slotLimit = slots > 0 ? slots : 0; }

int CNameList::ExpandWork(int n) {
  if (n < 0) {
    ReportError("expand error", "error", EErrorReportIcon::kError);
    return 0;
  }
  if (n > g_slotLimit - capacity_) return 0;
  int newCapacity = capacity_ + n;
  auto grown = AllocateZeroed(static_cast<size_t>(newCapacity) * kSlotSize);
  if (!grown) return 0;
  if (capacity_ > 0) std::memcpy(grown.get(), slots_.get(), static_cast<size_t>(capacity_) * kSlotSize);
  slots_ = std::move(grown);
  capacity_ = newCapacity;
  return 1;
}

void CNameList::ReleaseWork() {
  slots_.reset();
  capacity_ = 0;
  count_ = 0;
  ForgetKeyIndex();
}

int CNameList::LoadFile(const char* name, int scrambled, int quiet) {
  if (!name) return 0;
  int64_t size = 0;
  UniqueFile file(OpenPackedFile(name, "rb", &size));
  if (!file) {
    if (!quiet) ReportError(name, "file not found");
    return 0;
  }
  if (size == 0) return 1;
  // A negative or absurd size (a damaged pack index) is refused like a buffer
  // the memory cannot hold.
  if (size < 0 || size > kMaxFileSize) {
    file.reset();
    ShowOutOfMemory();
    return 0;
  }
  // Two zero bytes after the data end every scan even in a damaged file.
  size_t wanted = static_cast<size_t>(size);
  auto work = AllocateZeroed(wanted + 2);
  if (!work) {
    file.reset();
    ShowOutOfMemory();
    return 0;
  }
  // Only this file's bytes: in the pack the stream runs on into the next file.
  // A short read keeps what arrived; the zero-filled rest reads as the end.
  size_t got = std::fread(work.get(), 1, wanted, file.get());
  file.reset();
  if (scrambled) ScrambleListBytes(reinterpret_cast<uint8_t*>(work.get()), got);
  Tokenize(work.get(), got);
  return 1;
}

int CNameList::LoadBytes(const char* data, size_t size, int scrambled) {
  if (size == 0) return 1;
  if (!data || size > static_cast<size_t>(kMaxFileSize)) return 0;
  auto work = AllocateZeroed(size + 2);
  if (!work) return 0;
  std::memcpy(work.get(), data, size);
  if (scrambled) ScrambleListBytes(reinterpret_cast<uint8_t*>(work.get()), size);
  Tokenize(work.get(), size);
  return 1;
}

void CNameList::Tokenize(const char* data, size_t size) {
  size_t pos = 0;
  while (pos < size) {
    // One comma is stepped over, then every blank. A second comma (or a comma
    // after a blank) is read as an empty token before it is stepped over.
    if (data[pos] == ',') ++pos;
    while (pos < size && IsBlank(data[pos])) ++pos;
    if (pos >= size || data[pos] == '\0') break;
    size_t length = 0;
    while (pos + length < size && !EndsToken(data[pos + length])) ++length;
    if (length >= kSlotSize) {
      ReportError(FixedText(EFixedText::kTokenTooLong), kErrorCaption, EErrorReportIcon::kError);
      break;
    }
    // A list that is full (its growth failed, or it was released) stores nothing more.
    if (count_ >= capacity_ && !ExpandWork(kGrowStep)) break;
    char* slot = Slot(count_);
    std::memcpy(slot, data + pos, length);
    slot[length] = '\0';
    ++count_;
    if (count_ == capacity_) ExpandWork(kGrowStep);
    pos += length;
  }
  for (int i = count_; i < capacity_; ++i) Slot(i)[0] = '\0';
  // New tokens may complete a pair or add keys: the index is made again.
  ForgetKeyIndex();
}

int CNameList::LoadSetupFile(const char* listName) {
  if (!listName) return 0;
  std::string plain = std::string("init\\") + listName + ".xtx";
  if (SetupFolderInit2Present()) {
    std::string scrambled = std::string("init2\\") + listName + ".fxf";
    if (LoadFile(scrambled.c_str(), 1, 1) == 1) return 1;
  }
  return LoadFile(plain.c_str(), 0, 0);
}

const char* CNameList::GetName(int i) const {
  if (i < 0 || i >= count_) return nullptr;
  return Slot(i);
}

int CNameList::SearchText(const char* text) const {
  if (!text) return -1;
  for (int i = 0; i < count_; ++i) {
    if (std::strcmp(Slot(i), text) == 0) return i;
  }
  return -1;
}

int CNameList::SearchAll(const char* text) const {
  if (!text) return -1;
  for (int i = 0; i < count_; ++i) {
    const char* slot = Slot(i);
    if (slot[0] != '\0' && std::strcmp(slot, text) == 0) return i;
  }
  return -1;
}

void CNameList::ForgetKeyIndex() const {
  keyIndex_.reset();
  keyIndexSize_ = 0;
  keyIndexBuilt_ = false;
}

bool CNameList::BuildKeyIndex() const {
  keyIndexBuilt_ = true;
  size_t keys = 0;
  for (int i = 0; i + 1 < count_; i += 2) keys += Slot(i)[0] != '\0' ? 1 : 0;
  // At most half full, so that a probe meets an empty entry soon.
  size_t size = 8;
  while (size < 2 * keys) size *= 2;
  keyIndex_.reset(new (std::nothrow) int32_t[size]);
  if (!keyIndex_) return false;
  keyIndexSize_ = size;
  std::fill_n(keyIndex_.get(), size, -1);
  const size_t mask = size - 1;
  for (int i = 0; i + 1 < count_; i += 2) {
    const char* slot = Slot(i);
    if (slot[0] == '\0') continue;
    // Keys are placed in slot order and a spelling already there keeps its
    // place: the first key wins, as the scan found it.
    for (size_t h = Cp932NoCaseHash(slot) & mask;; h = (h + 1) & mask) {
      const int32_t there = keyIndex_[h];
      if (there < 0) {
        keyIndex_[h] = i;
        break;
      }
      if (SameKey(Slot(there), slot)) break;
    }
  }
  return true;
}

int CNameList::SearchName(const char* key) const {
  if (!key || key[0] == '\0') return -1;  // empty keys never match
  if (!keyIndexBuilt_) BuildKeyIndex();
  if (!keyIndex_) {
    for (int i = 0; i + 1 < count_; i += 2) {
      const char* slot = Slot(i);
      if (slot[0] != '\0' && SameKey(slot, key)) return i;
    }
    return -1;
  }
  const size_t mask = keyIndexSize_ - 1;
  for (size_t h = Cp932NoCaseHash(key) & mask;; h = (h + 1) & mask) {
    const int32_t slot = keyIndex_[h];
    if (slot < 0) return -1;
    if (SameKey(Slot(slot), key)) return slot;
  }
}

int CNameList::GetPairNumber(const char* key, int start) const {
  if (!key) return -1;
  int i = start;
  if (i < 0) i = (i % 2 == 0) ? 0 : 1;
  for (; i < count_; i += 2) {
    const char* slot = Slot(i);
    if (slot[0] != '\0' && SameKey(slot, key)) return i / 2;
  }
  return -1;
}

}  // namespace tsumugi
